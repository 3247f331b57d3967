#pragma once
// Sets an environment variable for one scope and puts back what was there
// before; a null value leaves the variable unset meanwhile.
#include <QByteArray>
#include <QtGlobal>

namespace prueba {

class VariableEntorno {
public:
    VariableEntorno(const char* nombre, const QByteArray& valor)
        : nombre_(nombre), habia_(qEnvironmentVariableIsSet(nombre)), anterior_(qgetenv(nombre)) {
        if (valor.isNull()) qunsetenv(nombre);
        else qputenv(nombre, valor);
    }
    ~VariableEntorno() {
        if (habia_) qputenv(nombre_, anterior_);
        else qunsetenv(nombre_);
    }
    VariableEntorno(const VariableEntorno&) = delete;
    VariableEntorno& operator=(const VariableEntorno&) = delete;

private:
    const char* nombre_;
    bool habia_;
    QByteArray anterior_;
};

}  // namespace prueba
