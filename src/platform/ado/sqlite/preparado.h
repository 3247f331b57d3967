#pragma once
// One prepared statement of the embedded engine, finalised on every way out.
#include <QString>
#include <QVariant>

#include <sqlite3.h>

namespace ado::sqlite {

class Preparado {
public:
    Preparado(sqlite3* db, const QString& sql) {
        const QByteArray t = sql.toUtf8();
        if (sqlite3_prepare_v2(db, t.constData(), int(t.size()), &st_, nullptr) != SQLITE_OK) st_ = nullptr;
    }
    ~Preparado() { sqlite3_finalize(st_); }
    Preparado(const Preparado&) = delete;
    Preparado& operator=(const Preparado&) = delete;

    bool Valida() const { return st_ != nullptr; }
    void Enlazar(int i, const QString& texto) {
        const QByteArray t = texto.toUtf8();
        sqlite3_bind_text(st_, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    void EnlazarValor(int i, const QVariant& v) {
        switch (v.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int:
        case QMetaType::UInt:
            sqlite3_bind_int64(st_, i, v.toLongLong());
            break;
        case QMetaType::Double:
            sqlite3_bind_double(st_, i, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            sqlite3_bind_blob(st_, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default:
            if (v.isNull())
                sqlite3_bind_null(st_, i);
            else
                Enlazar(i, v.toString());
        }
    }
    // To run again, with new values bound.
    void Reiniciar() {
        sqlite3_reset(st_);
        rc_ = SQLITE_OK;
    }
    bool Fila() {
        rc_ = st_ ? sqlite3_step(st_) : SQLITE_MISUSE;
        return rc_ == SQLITE_ROW;
    }
    // Every row was read: no error, no interruption.
    bool Terminado() const { return rc_ == SQLITE_DONE; }
    qint64 Entero(int c) const { return sqlite3_column_int64(st_, c); }
    bool Nulo(int c) const { return sqlite3_column_type(st_, c) == SQLITE_NULL; }
    QString Texto(int c) const {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st_, c)));
    }
    // The value as it binds back to the same value; invalid for a null, an
    // empty blob (it binds as a null) and a text that is not UTF-8.
    QVariant Valor(int c) const {
        const int bytes = sqlite3_column_bytes(st_, c);
        switch (sqlite3_column_type(st_, c)) {
        case SQLITE_INTEGER:
            return QVariant(qint64(sqlite3_column_int64(st_, c)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(st_, c));
        case SQLITE_BLOB:
            if (bytes == 0) return {};
            return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st_, c)), bytes));
        case SQLITE_TEXT: {
            const QByteArray crudo(reinterpret_cast<const char*>(sqlite3_column_text(st_, c)), bytes);
            const QString texto = QString::fromUtf8(crudo);
            if (texto.toUtf8() != crudo) return {};
            return QVariant(texto);
        }
        default:
            return {};
        }
    }
    int Parametros() const { return st_ ? sqlite3_bind_parameter_count(st_) : 0; }

private:
    sqlite3_stmt* st_ = nullptr;
    int rc_ = SQLITE_OK;
};

}  // namespace ado::sqlite
