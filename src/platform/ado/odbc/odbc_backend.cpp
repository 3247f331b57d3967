#include "platform/ado/odbc/odbc_backend.h"

namespace ado {

struct OdbcBackend::Datos {};

OdbcBackend::OdbcBackend() : d_(std::make_unique<Datos>()) {}
OdbcBackend::~OdbcBackend() = default;

QString OdbcBackend::CadenaOdbc(const ParametrosConexion&) { return {}; }

static bool NoDisponible(Errors& errores) {
    errores.Add({kErrFallaNoEspecificada, 0, QStringLiteral("IM001"),
                 QStringLiteral("El acceso ODBC no está disponible."), QStringLiteral("ODBC")});
    return false;
}

bool OdbcBackend::Abrir(const ParametrosConexion&, Errors& e) { return NoDisponible(e); }
void OdbcBackend::Cerrar() {}
bool OdbcBackend::Ejecutar(const QString&, Resultado&, Errors& e) { return NoDisponible(e); }
bool OdbcBackend::Iniciar(Errors& e) { return NoDisponible(e); }
bool OdbcBackend::Confirmar(Errors& e) { return NoDisponible(e); }
bool OdbcBackend::Deshacer(Errors& e) { return NoDisponible(e); }
bool OdbcBackend::Tablas(Resultado&, Errors& e) { return NoDisponible(e); }
bool OdbcBackend::Columnas(const QString&, Resultado&, Errors& e) { return NoDisponible(e); }
QStringList OdbcBackend::ClavePrimaria(const QString&) { return {}; }
void OdbcBackend::TiempoEspera(int) {}

}  // namespace ado
