/*
 * Converts between the program's QVariant values and SQLite's. Enlazar binds a variant to a
 * statement parameter by its type id. ValorQueVuelve builds a variant from an engine value only
 * when binding it again would give the same value. LogicoDeTexto reads a BIT stored as text.
 */
#include "platform/ado/sqlite/valores_sqlite.h"

#include "platform/ado/fecha_texto.h"

#include <QByteArray>
#include <QString>
#include <QTime>

#include <sqlite3.h>

namespace ado::sqlite {

void Enlazar(sqlite3_stmt* st, int i, const QVariant& v) {
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(st, i);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        // A bool binds as the integer 1 or 0, not as text.
        sqlite3_bind_int64(st, i, v.toBool() ? 1 : 0);
        return;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        sqlite3_bind_int64(st, i, v.toLongLong());
        return;
    case QMetaType::Double: case QMetaType::Float:
        sqlite3_bind_double(st, i, v.toDouble());
        return;
    case QMetaType::QDateTime: case QMetaType::QDate: {
        const QByteArray b = FechaIso(v).toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because `b` is destroyed
        // when the case returns.
        sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QTime: {
        // A time binds as "HH:mm:ss" text, so milliseconds are dropped.
        const QByteArray b = v.toTime().toString(QStringLiteral("HH:mm:ss")).toUtf8();
        sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        // Every other type, QString included, binds as the UTF-8 of its toString().
        const QByteArray b = v.toString().toUtf8();
        sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

QVariant ValorQueVuelve(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(v));
    case SQLITE_BLOB: {
        const int bytes = sqlite3_value_bytes(v);
        // The length is checked first, since sqlite3_value_blob gives a null pointer for a
        // zero-length blob.
        if (bytes == 0) return {};
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), bytes));
    }
    case SQLITE_TEXT: {
        // The text is decoded and encoded again; bytes that do not survive that round trip, where
        // invalid UTF-8 turns into replacement characters, give an invalid variant.
        const QByteArray crudo(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
        const QString texto = QString::fromUtf8(crudo);
        if (texto.toUtf8() != crudo) return {};
        return QVariant(texto);
    }
    default:
        return {};
    }
}

std::optional<bool> LogicoDeTexto(const QString& texto) {
    const QString t = texto.trimmed();
    if (t == QLatin1String("1") || t == QLatin1String("-1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t == QLatin1String("0") || t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    return std::nullopt;
}

}  // namespace ado::sqlite
