#pragma once
// Numbers of the record-access platform, as the calling code passes and tests
// them.
#include <QtGlobal>

namespace ado {

// Field data types.
enum TipoDato : int {
    adEmpty = 0, adSmallInt = 2, adInteger = 3, adSingle = 4, adDouble = 5, adCurrency = 6,
    adDate = 7, adBSTR = 8, adError = 10, adBoolean = 11, adVariant = 12, adDecimal = 14,
    adTinyInt = 16, adUnsignedTinyInt = 17, adBigInt = 20, adBinary = 128, adChar = 129,
    adWChar = 130, adNumeric = 131, adDBDate = 133, adDBTime = 134, adDBTimeStamp = 135,
    adVarChar = 200, adLongVarChar = 201, adVarWChar = 202, adLongVarWChar = 203,
    adVarBinary = 204, adLongVarBinary = 205,
};

enum Estado : int { adStateClosed = 0, adStateOpen = 1 };
enum TipoCursor : int { adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2, adOpenStatic = 3 };
enum TipoBloqueo : int { adLockReadOnly = 1, adLockPessimistic = 2, adLockOptimistic = 3, adLockBatchOptimistic = 4 };
enum UbicacionCursor : int { adUseServer = 2, adUseClient = 3 };
enum Aislamiento : int { adXactReadUncommitted = 256, adXactReadCommitted = 4096 };
enum EsquemaConsulta : int { adSchemaColumns = 4, adSchemaTables = 20 };
enum ModoEdicion : int { adEditNone = 0, adEditInProgress = 1, adEditAdd = 2 };

// Error numbers (signed 32-bit values, as the suite's programs know them).
constexpr qint32 kErrFallaNoEspecificada = qint32(0x80004005);  // unspecified failure
constexpr qint32 kErrTextoRechazado = qint32(0x80040E14);       // command text rejected
constexpr qint32 kErrIntegridad = qint32(0x80040E2F);           // integrity violation
constexpr qint32 kErrTruncado = qint32(0x80040E57);             // data would be truncated
// Writes the engine refused: never a fault of the statement's text.
constexpr qint32 kErrEscrituraDenegada = qint32(0x80040E09);    // permission to write denied
constexpr qint32 kErrSoloLectura = qint32(0x80030013);          // the database is read-only
constexpr qint32 kErrDiscoLleno = qint32(0x80030070);           // no room left for the database
constexpr qint32 kErrFallaDisco = qint32(0x8003001D);           // the disk failed a read or a write
constexpr qint32 kErrTransaccionDeshecha = qint32(0x8004D00E);  // no transaction (undone by the engine)
constexpr qint32 kErrConexionCerrada = 3709;                   // connection closed or unusable
constexpr qint32 kErrOperacionNoPermitida = 3219;
constexpr qint32 kErrObjetoAbierto = 3705;
constexpr qint32 kErrElementoNoEncontrado = 3265;
constexpr qint32 kErrObjetoCerrado = 3704;
constexpr qint32 kErrBofEof = 3021;
constexpr qint32 kErrNoSoportado = 3251;
constexpr qint32 kErrOperacionCancelada = 3712;                // stopped by its caller's watcher
constexpr qint32 kErrConexionOcupada = 3711;                   // another statement of it is under way

// Native numbers of the SQL Server engine the calling code branches on.
constexpr qint32 kNativoRed = 11;
constexpr qint32 kNativoColumnaDesconocida = 207;
constexpr qint32 kNativoObjetoDesconocido = 208;
constexpr qint32 kNativoClaveDuplicada = 2627;
constexpr qint32 kNativoRestriccion = 547;
constexpr qint32 kNativoObjetoExiste = 2714;
constexpr qint32 kNativoIndiceExiste = 1913;
constexpr qint32 kNativoTruncado = 8152;
constexpr qint32 kNativoPermisoDenegado = 229;
constexpr qint32 kNativoDiscoLleno = 1105;
constexpr qint32 kNativoRegistroLleno = 9002;
constexpr qint32 kNativoSoloLectura = 3906;
constexpr qint32 kNativoBloqueo = 1205;

}  // namespace ado
