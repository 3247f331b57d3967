/*
 * Turns values into SQL literals for work-table rows. AnchosColumnas reads a table's columns once,
 * keeping every name and the width of each text column. FilaTrabajo appends column/literal pairs,
 * cutting each text to its column's width. Insert turns those pairs into one INSERT through
 * startup's shared column-value list. A FilaTrabajo holds a reference to its AnchosColumnas, which
 * must outlive it.
 */
#include "printdata/tabla_trabajo.h"

#include "printdata/pasos.h"

#include "db/db_dll.h"
#include "platform/ado/sql/tokenizador.h"
#include "platform/kit/texto.h"
#include "startup/sentencias.h"

namespace printdata {

namespace {

// Widths at or above this are long texts: nothing to cut.
constexpr qint64 kTextoLargo = 1 << 20;

}  // namespace

QString LiteralTexto(const QString& texto) {
    // A null QString is turned into the empty string first, so the literal is never NULL.
    return db::gDB().SQLValue(QVariant(texto.isNull() ? QStringLiteral("") : texto), QStringLiteral("'"));
}

void AnchosColumnas::Leer(const QString& tabla, Pasos& pasos) {
    // Both sets are cleared first, so a failed read leaves no column known and every text uncut.
    anchos_.clear();
    columnas_.clear();
    db::DB_Dll& db = db::gDB();
    ado::Recordset rs;
    const bool leidas = pasos.Correr([&](db::ErrorEjecucion& error) {
        // The WHERE 1 = 0 condition returns the column metadata without fetching any row.
        if (rs.Open(QStringLiteral("SELECT * FROM ") + ado::sql::Corchetes(tabla) + QStringLiteral(" WHERE 1 = 0"),
                    *db.gCnn))
            return true;
        // The connection's errors are handed back through error so that pasos.Correr sees why the
        // open failed.
        error = db::ErrorEjecucion::De(db.gCnn->errors());
        return false;
    });
    if (!leidas) return;
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const ado::Field* f = rs.Fields(i);
        if (f) columnas_.insert(f->Name().toUpper());
        // Only text fields with a positive width below kTextoLargo get a width. Worked example: a
        // 40-character column cuts its texts to 40, while a long text keeps its full length.
        if (f && db.ADOText(f->Type()) && f->DefinedSize() > 0 && f->DefinedSize() < kTextoLargo)
            anchos_.insert(f->Name().toUpper(), f->DefinedSize());
    }
}

QString AnchosColumnas::Cortar(const QString& columna, const QString& texto) const {
    const auto it = anchos_.constFind(columna.toUpper());
    // The lookup is by upper-case name, so the case of the column name passed in does not matter.
    if (it == anchos_.cend()) return texto;
    return kit::Texto().Cortar(texto, static_cast<int>(*it));
}

FilaTrabajo& FilaTrabajo::Texto(const QString& columna, const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) {
        // A Null or invalid value becomes the SQL NULL literal and is not cut.
        pares_.append({columna, db::gDB().SQLValue(QVariant(), QStringLiteral("'"))});
        return *this;
    }
    pares_.append({columna, LiteralTexto(anchos_.Cortar(columna, kit::Texto().ValorCampo(valor)))});
    return *this;
}

FilaTrabajo& FilaTrabajo::Numero(const QString& columna, const QVariant& valor) {
    // Numbers are not cut to any width.
    pares_.append({columna, db::gDB().SQLValue(valor, QStringLiteral("@"))});
    return *this;
}

FilaTrabajo& FilaTrabajo::Entero(const QString& columna, qint64 valor) {
    pares_.append({columna, QString::number(valor)});
    return *this;
}

QString FilaTrabajo::Insert(const QString& tabla) const {
    QList<startup::CampoValor>& campos = startup::gCampos();
    // Clearing the list first means nothing left in it by another caller can add columns to this
    // row.
    campos.clear();
    for (const Par& p : pares_) campos.append({p.columna, p.valor});
    QString sentencia = QStringLiteral("INSERT INTO ") + tabla + QLatin1Char(' ');
    startup::ArmarListaValores(sentencia, campos, true);
    return sentencia;
}

}  // namespace printdata
