/*
 * Turns an engine failure into the program's Error: ErrorSqlite first puts the engine's English
 * message into Spanish through a table of whole-message patterns, then picks the error number,
 * native number and SQLSTATE. The extended result code decides first, then the primary code in its
 * low byte, and last the English words themselves. Crear adds the "[SQLite]" prefix and the source
 * to every error built here except ErrorMotor's, which keeps the text it is given. Timeouts and
 * cancellations have builders of their own that need no engine message.
 */
#include "platform/ado/sqlite/errores_sqlite.h"

#include "platform/ado/tipos.h"

#include <QHash>
#include <QRegularExpression>
#include <sqlite3.h>

namespace ado::sqlite {

namespace {

// The source named by every Error built in this file.
const QString kFuente = QStringLiteral("SQLite");

// The state is read as Latin-1 and the message gets the "[SQLite]" prefix; ErrorMotor builds its
// Error without this prefix.
Error Crear(qint32 numero, qint32 nativo, const char* estado, const QString& mensaje) {
    return {numero, nativo, QString::fromLatin1(estado), QStringLiteral("[SQLite]") + mensaje, kFuente};
}

// The engine's own words for what it refused, as the operator reads them.
// A message not listed keeps the engine's words.
QString EnCastellano(const QString& mensaje) {
    // Built once on the first call. Each pattern is anchored at both ends, so only a whole message
    // matches, and the first match in table order wins.
    static const struct {
        QRegularExpression ingles;
        QString castellano;
    } kTextos[] = {
        {QRegularExpression(QStringLiteral("^no such column: (.*)$")), QStringLiteral("no existe la columna %1")},
        {QRegularExpression(QStringLiteral("^no such table: (.*)$")), QStringLiteral("no existe la tabla o vista %1")},
        {QRegularExpression(QStringLiteral("^no such view: (.*)$")), QStringLiteral("no existe la vista %1")},
        {QRegularExpression(QStringLiteral("^no such function: (.*)$")), QStringLiteral("no existe la función %1")},
        {QRegularExpression(QStringLiteral("^near (.*): syntax error$")), QStringLiteral("error de sintaxis cerca de %1")},
        {QRegularExpression(QStringLiteral("^incomplete input$")), QStringLiteral("la sentencia está incompleta")},
        {QRegularExpression(QStringLiteral("^unrecognized token: (.*)$")), QStringLiteral("símbolo desconocido: %1")},
        {QRegularExpression(QStringLiteral("^ambiguous column name: (.*)$")),
         QStringLiteral("el nombre de columna %1 es ambiguo")},
        {QRegularExpression(QStringLiteral("^parser stack overflow$")),
         QStringLiteral("la sentencia anida demasiados paréntesis")},
        {QRegularExpression(QStringLiteral("^Expression tree is too large \\(maximum depth (\\d+)\\)$")),
         QStringLiteral("la expresión anida más de %1 niveles")},
        {QRegularExpression(QStringLiteral("^misuse of aggregate(?: function)?:? (.*)$")),
         QStringLiteral("la función de agregado %1 no se puede usar ahí")},
        {QRegularExpression(QStringLiteral("^misuse of window function (.*)$")),
         QStringLiteral("la función de ventana %1 no se puede usar ahí")},
        {QRegularExpression(QStringLiteral("^wrong number of arguments to function (.*)$")),
         QStringLiteral("la función %1 recibe otro número de argumentos")},
        {QRegularExpression(QStringLiteral("^SELECTs to the left and right of (\\w+) do not have the same number of "
                                           "result columns$")),
         QStringLiteral("las consultas a cada lado de %1 no dan el mismo número de columnas")},
        {QRegularExpression(QStringLiteral("^all VALUES must have the same number of terms$")),
         QStringLiteral("todas las filas de VALUES deben tener el mismo número de valores")},
        {QRegularExpression(QStringLiteral("^(\\d+)\\w* ORDER BY term does not match any column in the result set$")),
         QStringLiteral("el término %1 del ORDER BY no nombra ninguna columna del resultado")},
        {QRegularExpression(QStringLiteral("^(\\d+)\\w* (ORDER|GROUP) BY term out of range - should be between 1 and "
                                           "(\\d+)$")),
         QStringLiteral("el término %1 del %2 BY está fuera de rango: debe estar entre 1 y %3")},
        {QRegularExpression(QStringLiteral("^(table|view|index|trigger) (.*) already exists$")),
         QStringLiteral("ya existe %1 %2")},
        {QRegularExpression(QStringLiteral("^table (.*) has (\\d+) columns but (\\d+) values were supplied$")),
         QStringLiteral("la tabla %1 tiene %2 columnas y se dieron %3 valores")},
        {QRegularExpression(QStringLiteral("^datatype mismatch$")), QStringLiteral("el tipo de un valor no corresponde")},
        {QRegularExpression(QStringLiteral("^database is locked$")), QStringLiteral("la base de datos está bloqueada")},
        {QRegularExpression(QStringLiteral("^interrupted$")), QStringLiteral("operación interrumpida")},
    };
    // Turns a captured object kind into Spanish with its article; any other capture goes in as the
    // engine wrote it.
    static const QHash<QString, QString> kObjetos = {{QStringLiteral("table"), QStringLiteral("la tabla")},
                                                     {QStringLiteral("view"), QStringLiteral("la vista")},
                                                     {QStringLiteral("index"), QStringLiteral("el índice")},
                                                     {QStringLiteral("trigger"), QStringLiteral("el disparador")}};
    for (const auto& t : kTextos) {
        const QRegularExpressionMatch m = t.ingles.match(mensaje);
        if (!m.hasMatch()) continue;
        QString r = t.castellano;
        // Each arg call fills the lowest %n still left, so captures go in by their order. Example:
        // "2nd ORDER BY term out of range - should be between 1 and 3" captures "2", "ORDER", "3"
        // (the \w* takes "nd") and gives "el término 2 del ORDER BY está fuera de rango: debe
        // estar entre 1 y 3".
        for (int i = 1; i <= m.lastCapturedIndex(); ++i) r = r.arg(kObjetos.value(m.captured(i), m.captured(i)));
        return r;
    }
    return mensaje;
}

}  // namespace

Error ErrorSqlite(int codigo, const QString& ingles) {
    // Told in the operator's language; told apart by the engine's words.
    const QString mensaje = EnCastellano(ingles);
    // Extended codes come first: all four constraint kinds share the low byte SQLITE_CONSTRAINT
    // and would otherwise all get the generic constraint error below.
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
    // The low byte is the primary result code, so every extended variant (SQLITE_BUSY_SNAPSHOT,
    // SQLITE_IOERR_READ, any constraint not caught above) lands in its primary case here.
    switch (codigo & 0xFF) {
    case SQLITE_CONSTRAINT:
        return Crear(kErrIntegridad, kNativoRestriccion, "23000", mensaje);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Crear(kErrFallaNoEspecificada, kNativoBloqueo, "40001",
                     mensaje + QStringLiteral(": otra conexión tiene bloqueada la base de datos; "
                                              "vuelva a ejecutar la transacción."));
    case SQLITE_INTERRUPT:
        // An interrupted statement is reported as a timeout, and the engine's message is dropped.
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
        // The native number keeps the full extended code, so the kind of I/O failure is not lost.
        return Crear(kErrFallaDisco, codigo, "HY000",
                     mensaje + QStringLiteral(": falló la lectura o la escritura del archivo de la base de datos."));
    default:
        break;
    }
    // These checks read the English text, not `mensaje`, which may already be in Spanish and would
    // no longer start with these words.
    if (ingles.startsWith(QLatin1String("no such column")))
        return Crear(kErrTextoRechazado, kNativoColumnaDesconocida, "42S22", mensaje);
    if (ingles.startsWith(QLatin1String("no such table")) || ingles.startsWith(QLatin1String("no such view")))
        return Crear(kErrTextoRechazado, kNativoObjetoDesconocido, "42S02", mensaje);
    if (ingles.contains(QLatin1String("already exists"))) {
        // Only "index ... already exists" begins with "index"; a table, view or trigger that
        // already exists gets the object-exists number.
        if (ingles.startsWith(QLatin1String("index")))
            return Crear(kErrTextoRechazado, kNativoIndiceExiste, "42S11", mensaje);
        return Crear(kErrTextoRechazado, kNativoObjetoExiste, "42S01", mensaje);
    }
    // Any other failure is a rejected text, and the engine's own code is its native number.
    return Crear(kErrTextoRechazado, codigo, "42000", mensaje);
}

Error ErrorTiempoAgotado() {
    // The native number is 0: no engine code goes with a timeout.
    return Crear(kErrTiempoAgotado, 0, "HYT00", QStringLiteral("Tiempo de espera agotado"));
}

Error ErrorCancelada() {
    return Crear(kErrOperacionCancelada, 0, "HY008", QStringLiteral("Operación cancelada por el usuario."));
}

// Like ErrorCancelada, but with the lock's native number, so a caller can tell that the cancelled
// wait was for another connection's lock.
Error ErrorEsperaCancelada() {
    return Crear(kErrOperacionCancelada, kNativoBloqueo, "HY008",
                 QStringLiteral("Operación cancelada por el usuario mientras otra conexión tenía bloqueada la base "
                                "de datos."));
}

// No prefix is added: the caller's text is used as given, under the same source.
Error ErrorMotor(qint32 numero, qint32 nativo, const QString& estado, const QString& texto) {
    return {numero, nativo, estado, texto, kFuente};
}

}  // namespace ado::sqlite
