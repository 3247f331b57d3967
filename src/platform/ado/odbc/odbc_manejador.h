#pragma once
// Owners of ODBC handles and the UTF-16 texts the wide calls take.
#include <QString>

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace ado::odbc {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the wide ODBC calls must take UTF-16");

// One handle, freed with its owner. A connection handle is disconnected first
// when it was connected.
class Manejador {
public:
    Manejador() = default;
    explicit Manejador(SQLSMALLINT tipo) : tipo_(tipo) {}
    ~Manejador() { Liberar(); }
    Manejador(const Manejador&) = delete;
    Manejador& operator=(const Manejador&) = delete;
    Manejador(Manejador&& o) noexcept
        : tipo_(o.tipo_), h_(std::exchange(o.h_, SQLHANDLE{})),
          conectado_(std::exchange(o.conectado_, false)) {}
    Manejador& operator=(Manejador&& o) noexcept {
        if (this != &o) {
            Liberar();
            tipo_ = o.tipo_;
            h_ = std::exchange(o.h_, SQLHANDLE{});
            conectado_ = std::exchange(o.conectado_, false);
        }
        return *this;
    }

    // Allocates under `padre` (SQL_NULL_HANDLE for an environment).
    SQLRETURN Reservar(SQLHANDLE padre) {
        Liberar();
        return SQLAllocHandle(tipo_, padre, &h_);
    }
    void Liberar() {
        if (h_ == SQL_NULL_HANDLE) return;
        if (tipo_ == SQL_HANDLE_DBC && conectado_) SQLDisconnect(h_);
        SQLFreeHandle(tipo_, h_);
        h_ = SQL_NULL_HANDLE;
        conectado_ = false;
    }
    void MarcarConectado() { conectado_ = true; }
    bool Conectado() const { return conectado_; }

    SQLHANDLE get() const { return h_; }
    SQLSMALLINT tipo() const { return tipo_; }
    explicit operator bool() const { return h_ != SQL_NULL_HANDLE; }

private:
    SQLSMALLINT tipo_ = SQL_HANDLE_STMT;
    SQLHANDLE h_ = SQL_NULL_HANDLE;
    bool conectado_ = false;
};

// A QString as a writable, terminated SQLWCHAR buffer (the wide calls take
// non-const pointers).
class TextoW {
public:
    explicit TextoW(const QString& s) : datos_(size_t(s.size()) + 1, 0) {
        std::copy(s.utf16(), s.utf16() + s.size(), datos_.begin());
    }
    SQLWCHAR* ptr() { return datos_.data(); }
    SQLINTEGER largo() const { return SQLINTEGER(datos_.size() - 1); }
    // Overwrites the text (it may hold a password).
    void Borrar() { std::fill(datos_.begin(), datos_.end(), SQLWCHAR(0)); }
private:
    std::vector<SQLWCHAR> datos_;
};

inline QString DesdeW(const SQLWCHAR* p, qsizetype n) {
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(p), n);
}

inline bool Exito(SQLRETURN r) { return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO; }

}  // namespace ado::odbc
