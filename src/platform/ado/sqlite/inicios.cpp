/*
 * Reads where an order's pages start by stepping one prepared statement and handing each row to a
 * TomaDeInicios, and weighs in memory the starts it keeps. LeerInicios also checks the statement's
 * volatile reads after the rows are stepped, and it drops a result that depended on the moment or
 * the connection.
 */
#include "platform/ado/sqlite/inicios.h"

#include "platform/ado/sqlite/lecturas_volatiles.h"
#include "platform/ado/sqlite/preparado.h"

namespace ado::sqlite {

qint64 BytesDeInicio(const QVector<QVariant>& inicio) {
    // This counts the vector plus every reserved slot, used or not; each text or bytes value then
    // adds its own storage and kCabecera.
    qint64 bytes = qint64(sizeof(QVector<QVariant>)) + inicio.capacity() * qint64(sizeof(QVariant));
    for (const QVariant& v : inicio) {
        // A decoded text keeps the room its UTF-8 took, in letters.
        if (v.typeId() == QMetaType::QString)
            bytes += static_cast<const QString*>(v.constData())->capacity() * qint64(sizeof(QChar)) +
                     TomaDeInicios::kCabecera;
        else if (v.typeId() == QMetaType::QByteArray)
            bytes += static_cast<const QByteArray*>(v.constData())->capacity() + TomaDeInicios::kCabecera;
    }
    return bytes;
}

qint64 BytesDe(const Inicios& inicios) {
    qint64 bytes = 0;
    for (const QVector<QVariant>& inicio : inicios) bytes += BytesDeInicio(inicio);
    return bytes;
}

IniciosLeidos LeerInicios(sqlite3* db, const QString& sql, qint64 filas, int terminos, bool propia,
                          const std::atomic<bool>* cancelar) {
    IniciosLeidos r;
    const LecturasDeSentencia lecturas;
    Preparado c(db, sql);
    // An unprepared statement or a page size of zero or less leaves the result at its default
    // class, Fallida, with no starts.
    if (!c.Valida() || filas <= 0) return r;
    TomaDeInicios toma(filas);
    while (c.Fila()) {
        // A cancel also returns Fallida with nothing learnt.
        if (cancelar && cancelar->load(std::memory_order_relaxed)) return r;
        // Once the toma has failed, the walk stops here, so the rows left are never stepped.
        if (!toma.Fila(terminos, [&](int i) { return c.Bytes(i); }, [&](int i) { return c.Valor(i); })) break;
    }
    // Rows chosen by the clock or by chance place no page of another moment.
    if (propia ? lecturas.DelMomento() : lecturas.DeLaConexion()) {
        r.clase = IniciosLeidos::Clase::DeLaConexion;
        return r;
    }
    // Stepping that ended early without the toma failing means an error, so the result is Fallida.
    // A failed toma gives Ninguno even unfinished, as more rows could not change that.
    if (!toma.Fallida() && !c.Terminado()) return r;
    auto aprendidos = toma.Aprendidos();
    r.clase = aprendidos ? IniciosLeidos::Clase::Aprendidos : IniciosLeidos::Clase::Ninguno;
    if (aprendidos) r.inicios = std::move(*aprendidos);
    return r;
}

}  // namespace ado::sqlite
