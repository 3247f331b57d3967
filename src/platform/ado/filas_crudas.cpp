#include "platform/ado/filas_crudas.h"

#include <algorithm>
#include <cstring>

namespace ado {

void FilasCrudas::AgregarEntero(qint64 valor) {
    Celda& c = celdas_.emplace_back();
    c.clase = Entero;
    c.entero = valor;
}

void FilasCrudas::AgregarReal(double valor) {
    Celda& c = celdas_.emplace_back();
    c.clase = Real;
    c.real = valor;
}

namespace {
// Whether every byte is below 0x80, eight at a time.
bool Ascii(const char* p, qsizetype n) {
    quint64 o = 0;
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 w;
        std::memcpy(&w, p + i, 8);
        o |= w;
    }
    for (; i < n; ++i) o |= quint8(p[i]);
    return (o & 0x8080808080808080ULL) == 0;
}
}  // namespace

void FilasCrudas::AgregarTexto(const char* utf8, qsizetype bytes) {
    Celda& c = celdas_.emplace_back();
    c.clase = Texto;
    c.desde = qint64(bytes_.size());
    c.bytes = quint32(bytes);
    if (bytes_.capacity() == 0) bytes_.reserve(64 * 1024);
    bytes_.insert(bytes_.end(), utf8, utf8 + bytes);
    // ASCII is as long as its bytes; anything else is measured as the
    // QString it decodes to (an invalid sequence becomes a replacement).
    c.largo = Ascii(utf8, bytes) ? qint32(bytes) : qint32(QString::fromUtf8(QByteArrayView(utf8, bytes)).size());
}

void FilasCrudas::Agregar(const QVariant& valor) {
    switch (valor.typeId()) {
    case QMetaType::UnknownType:
        return AgregarNulo();
    case QMetaType::LongLong:
        return AgregarEntero(valor.toLongLong());
    case QMetaType::Double:
        return AgregarReal(valor.toDouble());
    case QMetaType::QString: {
        const QByteArray utf8 = static_cast<const QString*>(valor.constData())->toUtf8();
        return AgregarTexto(utf8.constData(), utf8.size());
    }
    default:
        Celda& c = celdas_.emplace_back();
        c.clase = Otro;
        c.desde = otros_.size();
        otros_.append(valor);
    }
}

QVariant FilasCrudas::ValorDe(const Celda& c) const {
    switch (c.clase) {
    case Nulo: return {};
    case Entero: return QVariant(c.entero);
    case Real: return QVariant(c.real);
    case Texto: return QVariant(TextoDe(c));
    case Otro: return otros_.value(c.desde);
    }
    return {};
}

void FilasCrudas::Invertir() {
    const qsizetype n = Filas();
    for (qsizetype i = 0, j = n - 1; i < j; ++i, --j)
        std::swap_ranges(celdas_.begin() + i * columnas_, celdas_.begin() + (i + 1) * columnas_,
                         celdas_.begin() + j * columnas_);
}

FilasCrudas FilasCrudas::DesdeVariantes(const QVector<QVector<QVariant>>& filas) {
    qsizetype columnas = 0;
    for (const auto& f : filas) columnas = std::max(columnas, f.size());
    FilasCrudas r{int(columnas)};
    r.celdas_.reserve(size_t(filas.size() * columnas));
    for (const auto& f : filas)
        for (qsizetype c = 0; c < columnas; ++c) c < f.size() ? r.Agregar(f.at(c)) : r.AgregarNulo();
    return r;
}

}  // namespace ado
