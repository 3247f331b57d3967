/*
 * Turns the diagnostic records of an ODBC handle into platform errors: LeerDiagnosticos reads them
 * one by one through SQLGetDiagRecW, masks the secret in each text and passes each to ErrorOdbc,
 * which picks the platform number from the SQL state and native code.
 */
#include "platform/ado/odbc/odbc_diagnostico.h"

#include "platform/ado/odbc/odbc_manejador.h"
#include "platform/ado/tipos.h"

#include <vector>

namespace ado::odbc {

Error ErrorOdbc(const QString& estado, qint32 nativo, const QString& mensaje, qint32 numeroBase) {
    Error e;
    e.Number = numeroBase;
    e.NativeError = nativo;
    e.SQLState = estado;
    e.Description = mensaje;
    e.Source = QStringLiteral("ODBC");
    // The first matching branch wins, so a link state outranks any native code: state "08S01" with
    // native kNativoSoloLectura still gives kErrFallaNoEspecificada.
    if (estado == QLatin1String("08S01") || estado == QLatin1String("08003") ||
        estado == QLatin1String("08007")) {
        e.Number = kErrFallaNoEspecificada;
    } else if (estado == QLatin1String("23000") &&
               (nativo == kNativoClaveDuplicada || nativo == kNativoRestriccion)) {
        e.Number = kErrIntegridad;
    } else if (estado == QLatin1String("22001")) {
        e.Number = kErrTruncado;
    } else if (nativo == kNativoDiscoLleno || nativo == kNativoRegistroLleno) {
        e.Number = kErrDiscoLleno;
    } else if (nativo == kNativoSoloLectura) {
        e.Number = kErrSoloLectura;
    } else if (nativo == kNativoPermisoDenegado || nativo == 230) {
        e.Number = kErrEscrituraDenegada;
    }
    return e;
}

void LeerDiagnosticos(SQLSMALLINT tipo, SQLHANDLE handle, qint32 numeroBase, const QString& secreto,
                      Errors& errores) {
    // Counts the records added, so the fallback below knows whether the driver gave any.
    int leidos = 0;
    if (handle != SQL_NULL_HANDLE) {
        // One buffer serves every record; it only grows when a message did not fit.
        std::vector<SQLWCHAR> texto(1024);
        // Records are numbered from 1; the loop ends at the first call that does not succeed,
        // normally SQL_NO_DATA past the last record.
        for (SQLSMALLINT rec = 1;; ++rec) {
            SQLWCHAR estado[6] = {};
            SQLINTEGER nativo = 0;
            SQLSMALLINT largo = 0;
            SQLRETURN r = SQLGetDiagRecW(tipo, handle, rec, estado, &nativo, texto.data(),
                                         SQLSMALLINT(texto.size()), &largo);
            // A cut message comes back as SQL_SUCCESS_WITH_INFO with `largo` its full length, so
            // the buffer grows to largo + 1 for the terminator and the same record is read again:
            // a 1500-unit text grows the buffer from 1024 to 1501.
            if (r == SQL_SUCCESS_WITH_INFO && largo >= SQLSMALLINT(texto.size())) {
                texto.resize(size_t(largo) + 1);
                r = SQLGetDiagRecW(tipo, handle, rec, estado, &nativo, texto.data(),
                                   SQLSMALLINT(texto.size()), &largo);
            }
            if (!Exito(r)) break;
            // The length is clamped to the buffer less its terminator, in case the second read
            // still reports more.
            QString mensaje = DesdeW(texto.data(), qMin<qsizetype>(largo, qsizetype(texto.size()) - 1));
            if (!secreto.isEmpty()) mensaje.replace(secreto, QStringLiteral("****"));
            // The state is five characters; the sixth slot of `estado` holds the terminator.
            errores.Add(ErrorOdbc(DesdeW(estado, 5), nativo, mensaje, numeroBase));
            ++leidos;
        }
    }
    if (leidos == 0) {
        errores.Add(ErrorOdbc(QStringLiteral("HY000"), 0,
                              QStringLiteral("El controlador ODBC informó una falla sin detalle."),
                              numeroBase));
    }
}

}  // namespace ado::odbc
