#include "platform/ado/sqlite/errores_sqlite.h"

#include "platform/ado/tipos.h"

#include <sqlite3.h>

namespace ado::sqlite {

namespace {

const QString kFuente = QStringLiteral("SQLite");

Error Crear(qint32 numero, qint32 nativo, const char* estado, const QString& mensaje) {
    return {numero, nativo, QString::fromLatin1(estado), QStringLiteral("[SQLite]") + mensaje, kFuente};
}

}  // namespace

Error ErrorSqlite(int codigo, const QString& mensaje) {
    switch (codigo) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return Crear(kErrIntegridad, kNativoClaveDuplicada, "23000", mensaje);
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return Crear(kErrIntegridad, kNativoRestriccion, "23000", mensaje);
    case SQLITE_CONSTRAINT_NOTNULL:
        return Crear(kErrIntegridad, 515, "23000", mensaje);
    case SQLITE_CONSTRAINT_CHECK:
        // The schema carries CHECK(length(c) <= n) for the widths SQLite does
        // not enforce: a failed check is a value too long for its column.
        return Crear(kErrTruncado, kNativoTruncado, "22001", mensaje);
    default:
        break;
    }
    switch (codigo & 0xFF) {
    case SQLITE_CONSTRAINT:
        return Crear(kErrIntegridad, kNativoRestriccion, "23000", mensaje);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Crear(kErrFallaNoEspecificada, kNativoBloqueo, "40001",
                     mensaje + QStringLiteral(": otra conexión tiene bloqueada la base de datos; "
                                              "vuelva a ejecutar la transacción."));
    case SQLITE_INTERRUPT:
        return ErrorTiempoAgotado();
    // A write the engine refused has a number of its own: only a rejected
    // text may be passed over by the callers that skip 0x80040E14.
    case SQLITE_FULL:
        return Crear(kErrDiscoLleno, kNativoDiscoLleno, "HY000",
                     mensaje + QStringLiteral(": no queda espacio en el disco para la base de datos."));
    case SQLITE_READONLY:
        return Crear(kErrSoloLectura, kNativoSoloLectura, "HY000",
                     mensaje + QStringLiteral(": la base de datos es de sólo lectura; revise los permisos "
                                              "del archivo y de su carpeta."));
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return Crear(kErrEscrituraDenegada, kNativoPermisoDenegado, "42000",
                     mensaje + QStringLiteral(": se denegó el permiso para esta operación."));
    case SQLITE_IOERR:
        return Crear(kErrFallaDisco, codigo, "HY000",
                     mensaje + QStringLiteral(": falló la lectura o la escritura del archivo de la base de datos."));
    default:
        break;
    }
    if (mensaje.startsWith(QLatin1String("no such column")))
        return Crear(kErrTextoRechazado, kNativoColumnaDesconocida, "42S22", mensaje);
    if (mensaje.startsWith(QLatin1String("no such table")) || mensaje.startsWith(QLatin1String("no such view")))
        return Crear(kErrTextoRechazado, kNativoObjetoDesconocido, "42S02", mensaje);
    if (mensaje.contains(QLatin1String("already exists"))) {
        if (mensaje.startsWith(QLatin1String("index")))
            return Crear(kErrTextoRechazado, kNativoIndiceExiste, "42S11", mensaje);
        return Crear(kErrTextoRechazado, kNativoObjetoExiste, "42S01", mensaje);
    }
    return Crear(kErrTextoRechazado, codigo, "42000", mensaje);
}

Error ErrorTiempoAgotado() {
    return Crear(kErrTiempoAgotado, 0, "HYT00", QStringLiteral("Tiempo de espera agotado"));
}

Error ErrorCancelada() {
    return Crear(kErrOperacionCancelada, 0, "HY008", QStringLiteral("Operación cancelada por el usuario."));
}

Error ErrorEsperaCancelada() {
    return Crear(kErrOperacionCancelada, kNativoBloqueo, "HY008",
                 QStringLiteral("Operación cancelada por el usuario mientras otra conexión tenía bloqueada la base "
                                "de datos."));
}

Error ErrorMotor(qint32 numero, qint32 nativo, const QString& estado, const QString& texto) {
    return {numero, nativo, estado, texto, kFuente};
}

}  // namespace ado::sqlite
