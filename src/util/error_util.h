#pragma once
// Errors the utility classes raise to their caller, numbered and worded as the
// suite's runtime reports them (the Spanish wording is part of the error text
// the JSON parser gathers).
#include <QString>
#include <exception>

namespace util {

enum NumeroError : int {
    kErrArgumento = 5,         // llamada o argumento no válidos
    kErrDesbordamiento = 6,
    kErrSubindice = 9,
    kErrTipos = 13,
    kErrPila = 28,
    kErrUsoNulo = 94,
    kErrObjetoRequerido = 424,
    kErrMetodo = 438,
    kErrClaveRepetida = 457,
};

class ErrorUtil : public std::exception {
public:
    explicit ErrorUtil(int numero);
    int Numero() const { return numero_; }
    const QString& Descripcion() const { return descripcion_; }
    const char* what() const noexcept override { return local8_.constData(); }

private:
    int numero_;
    QString descripcion_;
    QByteArray local8_;
};

// The fixed description of an error number.
QString DescripcionError(int numero);

}  // namespace util
