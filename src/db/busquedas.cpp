// Does a row exist, and what does one column of it hold.
#include "db/condicion_rechazada.h"
#include "db/db_dll.h"
#include "db/texto_sql.h"
#include "platform/ado/sql/condicion.h"

#include "platform/kit/texto.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/dialogos.h"

#include <optional>

namespace db {

namespace {

// Doubles single quotes so that a value stays inside its literal: O'Neil becomes O''Neil.
QString Duplicar(QString v) { return v.replace(QLatin1Char('\''), QLatin1String("''")); }

// Type codes 3, 4 and 5 are written as numbers.
bool EsTipoNumero(const QString& tipo) {
    return tipo == QLatin1String("3") || tipo == QLatin1String("4") || tipo == QLatin1String("5");
}

// The value-type code is compared as text, so "8" counts as 8.
QString TextoTipo(const QVariant& tipo) {
    // A missing or null type gives an empty code, which takes the last branch, where the value
    // goes in as given.
    if (!tipo.isValid() || tipo.isNull()) return QString();
    return tipo.toString().trimmed();
}

// A date key is written as a quoted literal: the server reads it in its
// own date form, and the value can never leave the literal.
QString LiteralFecha(const QString& v) { return QLatin1Char('\'') + Duplicar(v.trimmed()) + QLatin1Char('\''); }

const QString kTituloAviso = QStringLiteral("Aviso al Operador");
constexpr int kEstiloAviso = EstiloMensaje(ui::kAbortarReintentarIgnorar, ui::kIconoCritico);

}  // namespace

// The refused condition's reason, as an error whose source is the executable's name.
ErrorEjecucion ErrorCondicionRechazada(ado::sql::Encierro motivo) {
    return {ado::kErrTextoRechazado,
            ado::sql::CondicionNoAplicable(QString::fromUtf8("La condición de la búsqueda"), motivo),
            ui::app().NombreEjecutable()};
}

// A lost main connection goes through the reconnection routine first; what it
// leaves to decide, the operator answers: retry the step, ignore it, or stop.
DB_Dll::Salida DB_Dll::TrasErrorDeBusqueda(const ErrorEjecucion& error, int& contador, Grupo grupo) {
    Salida s = Salida::Seguir;
    // A lost main connection is handed to the reconnection routine first, which may already settle
    // the outcome.
    if (PerdidaEnPrincipal()) s = ProcedimientoPerdida(contador, grupo);
    // Inside a transaction the step is not repeated: the caller reports.
    if (s == Salida::Seguir && gCnn->EnTransaccion() && gCnn->EnlacePerdido()) s = Salida::Terminar;
    if (s == Salida::Seguir) {
        // Retry repeats the failed step, Ignore lets the caller go on, and any other answer stops.
        const int respuesta = ui::dialogos().Mensaje(error.Description, kEstiloAviso, kTituloAviso);
        if (respuesta == ui::kReintentar) return Salida::Repetir;
        if (respuesta != ui::kIgnorar) s = Salida::Terminar;
    }
    // Ignored or left, the row was not read.
    if (s != Salida::Repetir) ++LecturasAbandonadas;
    // A repeat counts nothing, a stop counts one abandoned read, and an ignore counts one
    // abandoned and one ignored read.
    if (s == Salida::Seguir) ++LecturasIgnoradas;
    return s;
}

bool DB_Dll::ExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                             ado::Recordset* LRCS, const QVariant& Tipodato, const QString& Condicion,
                             bool SoloLectura) {
    // The ST form reads on the shared database object's connection and selects every matching row,
    // not just one.
    return ExisteEnTablaComun(true, Tabla, ValorBuscado, Campo, LRCS, Tipodato, Condicion, SoloLectura);
}

bool DB_Dll::ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                           ado::Recordset* LRCS, const QVariant& Tipodato, const QString& Condicion,
                           bool SoloLectura) {
    return ExisteEnTablaComun(false, Tabla, ValorBuscado, Campo, LRCS, Tipodato, Condicion, SoloLectura);
}

bool DB_Dll::ExisteEnTablaComun(bool st, const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                                ado::Recordset* LRCS, const QVariant& Tipodato, const QString& Condicion,
                                bool SoloLectura) {
    const QString tipo = TextoTipo(Tipodato);
    QString sql;
    if (Condicion.isEmpty()) {
        // Without a condition, the key test is built from the type code; the non-ST form asks for
        // one row only.
        const QString inicio = st ? QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock)   WHERE ")
                                  : QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" with(nolock)  WHERE ");
        if (tipo == QLatin1String("8")) {
            // For text keys, the ST form compares the column as stored, while the other trims both
            // the column and the value.
            if (st)
                sql = inicio + Campo + QStringLiteral(" ='") + Duplicar(ValorBuscado) + QLatin1Char('\'');
            else
                sql = QStringLiteral("SELECT TOP 1  * FROM ") + Tabla + QStringLiteral(" with(nolock)  WHERE LTRIM(RTRIM(") +
                      Campo + QStringLiteral(")) ='") + Duplicar(ValorBuscado.trimmed()) + QLatin1Char('\'');
        } else if (tipo == QLatin1String("7")) {
            sql = inicio + Campo + QStringLiteral(" = ") + LiteralFecha(ValorBuscado) + QLatin1Char(' ');
        } else if (EsTipoNumero(tipo)) {
            sql = inicio + Campo + QStringLiteral(" = ") + NumeroSql(ValorNumerico(ValorBuscado));
        } else {
            // Any other type code puts the value into the query exactly as given.
            sql = inicio + Campo + QStringLiteral(" = ") + ValorBuscado;
        }
    } else {
        // A condition replaces the key test entirely; WHERE is added unless the condition already
        // contains one.
        const QString union_ = ContieneEnEstructura(Condicion, QStringLiteral(" WHERE "))
                                   ? QStringLiteral(" ")
                                   : QStringLiteral(" WHERE ");
        sql = st ? QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock)  ") + union_ + Condicion
                 : QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" with(nolock) ") + union_ + Condicion;
    }

    // ST reads on gDB()'s connection, and the other form on this object's own.
    ado::Connection& conexion = st ? *gDB().gCnn : *gCnn;
    bool resultado = false;
    int contador = 0;
    enum class Paso { Vistas, Abrir, Fin };
    Paso paso = Paso::Vistas;
    ado::Recordset propio;
    while (paso != Paso::Fin) {
        std::optional<ErrorEjecucion> error;
        try {
            if (paso == Paso::Vistas) {
                // The non-ST query is rewritten once in this first step; a repeat of the open step
                // does not rewrite it again.
                if (!st) sql = SS_TSinonimos(sql);
            } else {
                const QString consulta = st ? sql : ORACLE_Dicc(sql);
                if (LRCS) {
                    // The caller's recordset is closed and reopened, then left open for the
                    // caller: forward-only and read-only when SoloLectura is set, otherwise keyset
                    // with optimistic locking for edits.
                    if (LRCS->State() != ado::adStateClosed) LRCS->Close();
                    const bool ok = SoloLectura
                                        ? LRCS->Open(consulta, conexion, ado::adOpenForwardOnly, ado::adLockReadOnly)
                                        : LRCS->Open(consulta, conexion, ado::adOpenKeyset, ado::adLockOptimistic);
                    if (!ok) error = ErrorEjecucion::De(conexion.errors());
                    else resultado = !LRCS->Bof();
                } else {
                    if (!propio.Open(consulta, conexion, ado::adOpenForwardOnly, ado::adLockReadOnly, -1))
                        error = ErrorEjecucion::De(conexion.errors());
                    else resultado = !propio.Bof();
                    // The local recordset serves only the test and is closed right away.
                    propio.Close();
                }
            }
        } catch (const FalloEjecucion& f) {
            error = f.error();
        }
        const Salida s = error ? TrasErrorDeBusqueda(*error, contador, Grupo::Existencia) : Salida::Seguir;
        if (s == Salida::Repetir) continue;
        // A stop returns the result so far, which is false unless the open had already succeeded.
        if (s == Salida::Terminar) return resultado;
        // Seguir moves to the next step, whether the step worked or its error was ignored.
        paso = static_cast<Paso>(static_cast<int>(paso) + 1);
    }
    return resultado;
}

QString DB_Dll::DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                           const QString& Campo, const QVariant& Tipodato, const QString& Condicion, bool UsaTrim,
                           bool IgnoraError) {
    // Copies the type so that the rewrite of a quote to 8 in the other overload does not reach the
    // caller's value.
    QVariant tipo = Tipodato;
    return DatosTabla(Tabla, ValorBuscado, CampoDevuelto, Campo, tipo, Condicion, UsaTrim, IgnoraError);
}

QString DB_Dll::DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                           const QString& Campo, QVariant& Tipodato, const QString& Condicion, bool UsaTrim,
                           bool IgnoraError) {
    QString resultado;
    // A type given as a single quote means text, code 8.
    if (Tipodato.isValid() && Tipodato.toString() == QLatin1String("'")) Tipodato = 8;
    const QString tipo = TextoTipo(Tipodato);
    // The caller's condition goes in parentheses: an OR in it must not lift
    // the lookup's own. One that cannot is refused: the operator is told
    // why, and the read counts as abandoned.
    ado::sql::Encierro motivo = ado::sql::Encierro::Posible;
    const std::optional<QString> encerrada = ado::sql::EntreParentesis(Condicion, &motivo);
    if (!encerrada) {
        TratamientoErrores(ErrorCondicionRechazada(motivo), EstiloMensaje(ui::kSoloAceptar, ui::kIconoCritico),
                           QStringLiteral("DatosTabla"));
        ++LecturasAbandonadas;
        return QString();
    }
    const QString& condicion = *encerrada;
    // AND joins the condition only when there is one.
    const QString union_ = condicion.trimmed().isEmpty() ? QString() : QStringLiteral(" AND ");
    const QString inicio = QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" with(nolock)  WHERE ");
    QString sql;
    // Text with UsaTrim trims both the column and the value; without it, both are compared as they
    // are.
    if (tipo == QLatin1String("8") && UsaTrim)
        sql = inicio + QStringLiteral("LTRIM(RTRIM(") + Campo + QStringLiteral(")) ='") +
              Duplicar(ValorBuscado.trimmed()) + QStringLiteral("' ") + union_ + condicion;
    else if (tipo == QLatin1String("8"))
        sql = inicio + Campo + QStringLiteral(" ='") + Duplicar(ValorBuscado) + QStringLiteral("' ") + union_ + condicion;
    else if (tipo == QLatin1String("7"))
        sql = inicio + Campo + QStringLiteral(" = ") + LiteralFecha(ValorBuscado) + QLatin1Char(' ') + union_ + condicion;
    else if (EsTipoNumero(tipo))
        sql = inicio + Campo + QStringLiteral(" = ") + NumeroSql(ValorNumerico(ValorBuscado)) + union_ + condicion;
    else
        sql = inicio + Campo + QStringLiteral(" = ") + ValorBuscado + union_ + condicion;

    ado::Recordset rs;
    AbrirRecordset(sql, rs, gCnn.get(), ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    // When the open did not succeed, nothing is read and the result is empty.
    if (!gOpenFlag) return QString();

    int contador = 0;
    enum class Paso { Leer, Cerrar, Fin };
    Paso paso = Paso::Leer;
    while (paso != Paso::Fin) {
        std::optional<ErrorEjecucion> error;
        if (paso == Paso::Leer) {
            // A recordset left closed by an abandoned query holds no rows.
            if (rs.State() != ado::adStateClosed && !rs.Bof() && !rs.Eof()) {
                // The returned column is looked up by name; a missing one becomes a collection
                // error handled like any other.
                const ado::Field* campo = rs.Fields(CampoDevuelto);
                if (!campo) {
                    error = ErrorEjecucion{ado::kErrElementoNoEncontrado,
                                           QStringLiteral("No se encontró el elemento en la colección que "
                                                          "corresponde al nombre o al ordinal solicitado."),
                                           QStringLiteral("ADODB.Fields")};
                } else {
                    // Only the first row is read.
                    resultado = Texto().ValorCampo(campo->Value());
                }
            }
        } else {
            // The second step closes the recordset, and its errors go through the same handling.
            CierraRecordset(rs);
        }
        // With IgnoraError, an error returns empty text with no box and no count.
        if (error && IgnoraError) return QString();
        const Salida s = error ? TrasErrorDeBusqueda(*error, contador, Grupo::Consulta) : Salida::Seguir;
        if (s == Salida::Repetir) continue;
        if (s == Salida::Terminar) return resultado;
        paso = static_cast<Paso>(static_cast<int>(paso) + 1);
    }
    return resultado;
}

}  // namespace db
