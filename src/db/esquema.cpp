// Extreme values, next code and the schema helpers.
#include "db/condicion_rechazada.h"
#include "db/db_dll.h"
#include "db/texto_sql.h"
#include "platform/ado/sql/condicion.h"

#include "platform/kit/texto.h"
#include "platform/ui/dialogos.h"

namespace db {

namespace {
// Keeps only rows whose idarticulo, with leading blanks removed, does not start with "0".
const QString kFiltroArticulos = QStringLiteral("substring(ltrim(idarticulo),1,1)<>'0'");

// These lookups trap nothing: a query that fails is the caller's error, never
// an Empty that would read as "no row".
void AbrirOLanzar(ado::Recordset& rs, const QString& sql, ado::Connection& conexion) {
    // Opens forward-only and read-only; on failure the connection's first error, or the
    // unspecified one for an empty list, is thrown through ErrorEjecucion::De.
    if (!rs.Open(sql, conexion, ado::adOpenForwardOnly, ado::adLockReadOnly, -1))
        throw FalloEjecucion(ErrorEjecucion::De(conexion.errors()));
}

}  // namespace

QVariant DB_Dll::BuscaMaximo(const QString& QueTabla, const QString& QueCampo, const QVariant& Tipo) {
    return BuscaMaximoComun(QueTabla, QueCampo, Tipo, nullptr);
}

// This overload writes the widened condition back to the caller when the article filter is added;
// the other passes null, so nothing is written back.
QVariant DB_Dll::BuscaMaximo(const QString& QueTabla, const QString& QueCampo, const QVariant& Tipo,
                             QString& Condicion) {
    return BuscaMaximoComun(QueTabla, QueCampo, Tipo, &Condicion);
}

QVariant DB_Dll::BuscaMaximoComun(const QString& QueTabla, const QString& QueCampo, const QVariant& Tipo,
                                  QString* Condicion) {
    // A local copy, so the caller's condition changes only when the filter is added below.
    QString condicion = Condicion ? *Condicion : QString();
    // Article codes that begin with "0" are not counted; the filter is added
    // once at most.
    for (int vuelta = 0;; ++vuelta) {
        // A condition that cannot stand whole in parentheses never reaches
        // the engine: it is the caller's error like a failed query.
        ado::sql::Encierro motivo = ado::sql::Encierro::Posible;
        const std::optional<QString> encerrada = ado::sql::EntreParentesis(condicion, &motivo);
        if (!encerrada) throw FalloEjecucion(ErrorCondicionRechazada(motivo));
        QString sql = QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
        // An empty wrapped condition adds no WHERE clause at all.
        if (!encerrada->isEmpty()) sql += QStringLiteral(" WHERE ") + *encerrada;
        ado::Recordset rs;
        AbrirOLanzar(rs, sql, *gCnn);
        // No row gives an invalid QVariant, not zero.
        if (rs.Bof() || rs.Eof()) return QVariant();
        const QVariant mayor = rs.Valor(QStringLiteral("MAYOR"));
        const QString texto = Texto().ValorCampo(mayor);
        rs.Close();
        // Only on the first pass and only for V_MA_ARTICULOS: if the maximum's text starts with
        // "0", the query runs once more with the filter. Example: a wrapped condition "(x=1)"
        // becomes "(x=1) and (substring(...)<>'0')", and an empty one becomes just the filter. On
        // the second pass vuelta is 1, so the loop always ends there.
        if (vuelta == 0 && QueTabla.compare(QLatin1String("V_MA_ARTICULOS"), Qt::CaseInsensitive) == 0 &&
            texto.trimmed().startsWith(QLatin1Char('0'))) {
            condicion = encerrada->isEmpty() ? QLatin1Char(' ') + kFiltroArticulos
                                             : *encerrada + QStringLiteral(" and (") + kFiltroArticulos + QLatin1Char(')');
            if (Condicion) *Condicion = condicion;
            continue;
        }
        // Only a Tipo equal to adDate returns the raw value, or an empty string when it is null;
        // every other Tipo goes through ValorNumerico on the field's text.
        if (Tipo.isValid() && !Tipo.isNull() && Tipo.toInt() == ado::adDate)
            return (!mayor.isValid() || mayor.isNull()) ? QVariant(QString()) : mayor;
        return ValorNumerico(texto);
    }
}

// Tipo is ignored. The table gets a nolock hint, and the trimmed condition is used as given, not
// wrapped in parentheses as in BuscaMaximo.
QVariant DB_Dll::BuscaMinimo(const QString& QueTabla, const QString& QueCampo, const QVariant& Tipo,
                             const QString& Condicion) {
    Q_UNUSED(Tipo);
    QString sql = QStringLiteral("SELECT MIN(") + QueCampo + QStringLiteral(") AS MENOR FROM ") + QueTabla +
                  QStringLiteral("  with(nolock) ");
    if (!Condicion.trimmed().isEmpty()) sql += QStringLiteral(" WHERE ") + Condicion.trimmed();
    ado::Recordset rs;
    AbrirOLanzar(rs, sql, *gCnn);
    if (rs.Bof() || rs.Eof()) return QVariant();
    return ValorNumerico(Texto().ValorCampo(rs.Valor(QStringLiteral("MENOR"))));
}

// Like BuscaMinimo but with MAX and no nolock hint; the condition is added untrimmed, and only
// when it is not blank.
QVariant DB_Dll::BuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo, int Tipo,
                                   const QString& Condicion) {
    Q_UNUSED(Tipo);
    QString sql = QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
    if (!Condicion.trimmed().isEmpty()) sql += QStringLiteral(" WHERE ") + Condicion;
    ado::Recordset rs;
    AbrirOLanzar(rs, sql, *gCnn);
    if (rs.Bof() || rs.Eof()) return QVariant();
    return ValorNumerico(Texto().ValorCampo(rs.Valor(QStringLiteral("MAYOR"))));
}

// A valid default becomes a named constraint, DF_<table>_<field>. Example: Tabla "Art", Campo
// "Peso", default 0 gives " CONSTRAINT DF_Art_Peso DEFAULT (0)". The statement runs through
// EjecutaConsultaSQL, so its error handling applies, and the row count is discarded.
void DB_Dll::AddField(const QString& Tabla, const QString& Campo, const QString& Tipo, bool PermiteNulos,
                      const QVariant& ValorDefault) {
    const QString nulos = PermiteNulos ? QStringLiteral(" Null ") : QStringLiteral(" Not Null ");
    QString defecto;
    if (ValorDefault.isValid())
        defecto = QStringLiteral(" CONSTRAINT DF_") + Tabla.trimmed() + QLatin1Char('_') + Campo.trimmed() +
                  QStringLiteral(" DEFAULT (") + ValorDefault.toString() + QLatin1Char(')');
    QString sql = QStringLiteral("ALTER TABLE dbo.") + Tabla + QStringLiteral(" ADD ") + Campo + QLatin1Char(' ') +
                  Tipo + nulos + defecto;
    qint64 filas = 0;
    EjecutaConsultaSQL(sql, &filas, nullptr);
}

bool DB_Dll::ExisteTablaDB(const QString& Tabla) {
    for (;;) {
        ado::Recordset rs;
        // A schema failure asks the operator with button set 18: Retry opens the schema again,
        // Ignore scans the unopened set, and any other answer returns false.
        if (!gCnn->OpenSchema(ado::adSchemaTables, {}, rs)) {
            const int r = gDB().TratamientoErrores(ErrorEjecucion::De(gCnn->errors()), 18,
                                                   QStringLiteral("VerificaCampos"));
            if (r == ui::kReintentar) continue;
            // Ignore goes on with the search, over a list that holds nothing.
            if (r != ui::kIgnorar) return false;
        }
        // Trimmed names are compared without regard to case; the State test lets an ignored
        // failure fall through to false.
        for (; rs.State() == ado::adStateOpen && !rs.Eof(); rs.MoveNext())
            if (Texto().ValorCampo(rs.Valor(QStringLiteral("TABLE_NAME"))).trimmed().compare(
                    Tabla.trimmed(), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
}

bool DB_Dll::ExisteCampoDB(const QString& Tabla, const QString& Campo) {
    // Any provider name containing ORACLE reports every column as present, so VerCampoDB never
    // adds a field there.
    if (gDB().gProveedor.contains(QLatin1String("ORACLE"), Qt::CaseInsensitive)) return true;
    for (;;) {
        ado::Recordset rs;
        // Columns are restricted to catalog gDBName and table Tabla; the schema and column
        // restrictions stay empty.
        if (!gCnn->OpenSchema(ado::adSchemaColumns, {gDBName, QString(), Tabla, QString()}, rs)) {
            const int r = gDB().TratamientoErrores(ErrorEjecucion::De(gCnn->errors()), 18,
                                                   QStringLiteral("VerificaCampos"));
            if (r == ui::kReintentar) continue;
            // Ignore goes on with the search, over a list that holds nothing.
            if (r != ui::kIgnorar) return false;
        }
        for (; rs.State() == ado::adStateOpen && !rs.Eof(); rs.MoveNext())
            if (Texto().ValorCampo(rs.Valor(QStringLiteral("COLUMN_NAME"))).trimmed().compare(
                    Campo.trimmed(), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
}

bool DB_Dll::VerCampoDB(const QString& Tabla, const QString& Campo, bool Agregar, const QString& Tipo,
                        bool PermiteNulos, const QVariant& ValorDefault) {
    // Adds the field only when the table exists, the column is missing and Agregar is set; returns
    // true in every case, whether or not the field was added.
    if (ExisteTablaDB(Tabla) && !ExisteCampoDB(Tabla, Campo) && Agregar)
        AddField(Tabla, Campo, Tipo, PermiteNulos, ValorDefault);
    return true;
}

}  // namespace db
