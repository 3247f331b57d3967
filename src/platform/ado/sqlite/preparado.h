#pragma once
// One prepared statement of the embedded engine, finalised on every way out.
#include <QString>
#include <QVariant>

#include "platform/ado/sqlite/valores_sqlite.h"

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
    void EnlazarValor(int i, const QVariant& v) { sqlite::Enlazar(st_, i, v); }
    // A pointer only a function that asks for `tipo` reads back (none from SQL text).
    void EnlazarPuntero(int i, void* p, const char* tipo) { sqlite3_bind_pointer(st_, i, p, tipo, nullptr); }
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
    // What the value weighs, without converting a number to text.
    qint64 Bytes(int c) const {
        const int tipo = sqlite3_column_type(st_, c);
        return tipo == SQLITE_TEXT || tipo == SQLITE_BLOB ? sqlite3_column_bytes(st_, c) : 8;
    }
    // The value as it binds back to the same value (ValorQueVuelve).
    QVariant Valor(int c) const {
        // A protected copy: the column's own value may only be bound.
        sqlite3_value* v = sqlite3_value_dup(sqlite3_column_value(st_, c));
        const QVariant r = ValorQueVuelve(v);
        sqlite3_value_free(v);
        return r;
    }
    int Parametros() const { return st_ ? sqlite3_bind_parameter_count(st_) : 0; }

private:
    sqlite3_stmt* st_ = nullptr;
    int rc_ = SQLITE_OK;
};

}  // namespace ado::sqlite
