#pragma once
// SQL text of saved views: the SQL view's name and creation script, and the
// SELECT, WHERE and ORDER BY built from a view's fields, criteria and order.
#include "audit/definicion_vista.h"
#include "platform/ado/sql/tokenizador.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

namespace audit {

// "[" name "]" with every "]" doubled.
using ado::sql::Corchetes;
// x as an SQL text literal: apostrophes around, every apostrophe doubled.
QString LiteralTexto(const QString& x);
// A number for SQL: the amount the text stands for, "." as decimal separator.
QString LiteralNumero(const QString& x);

// "VTP_" + process + "_" + view, blanks removed from both names.
QString NombreVistaSql(const QString& nombreConsulta, const QString& proceso);
// "if exists (...) " testing that the bracketed view `id` exists as a view.
QString PruebaVistaExiste(const QString& id);
// The creation script of the SQL view V with the SELECT of line 11; every
// line closed by CR LF.
QString ScriptCrearVista(const QString& nombreVistaSql, const QString& consulta);

// The advanced query must be one SELECT statement, read on its tokens: no
// second statement (with or without ";"), no word that only another statement
// uses, no ";" outside literals, no "GO" or "/" line, nothing left unclosed.
// It is read as the script runner will run it in the view's script (the
// same encoding, the same lines). Empty text when acceptable, else the reason.
QString ValidarConsultaAvanzada(const QString& consulta);

// The pattern of "Contiene": the value between "%" signs, found as typed
// ("%", "_" and "[" in it escaped as the grid's search escapes them).
QString PatronContiene(const QString& valor);

// The operator and connector words of a criteria row in SQL.
QString OperadorSql(const QString& palabras);
QString ConectorSql(const QString& conector);

enum class GrupoTipo { Texto, Fecha, Numero, Otro };
GrupoTipo GrupoDeTipo(int tipoAdo);

// The columns of the source table as the one-row probe saw them: names (lower
// case) with their ADO types; `conFila` false when the probe returned no row.
struct ColumnasFuente {
    bool conFila = false;
    QStringList orden;                 // as the table spells them, in column order
    QHash<QString, int> tipos;
    QHash<QString, QString> nombres;   // lower case -> as the table spells it
};

// The error dialog of the builders: shows the description and returns the
// answer (4 retry, 5 go on, other: leave).
using AvisoConstructor = std::function<int(const QString& descripcion)>;

// " where " and the conditions of the rows, or two blanks when `incluye` is
// false or there are no rows. A field that is not a column of the source is
// reported; Ignore leaves its row out, any other answer gives the empty text.
QString ObtieneWhere(bool incluye, const QList<FilaCriterio>& filas, const ColumnasFuente& columnas,
                     const AvisoConstructor& aviso);
// The check of a criterion's value before it joins the grid: no "@" or "¦"
// (the stored text has no escape for them), no NUL, and a number for a
// numeric column. Empty text when acceptable, else the message.
QString ValidarValorCriterio(const QString& valor, int tipoAdo);

// " order by  " + field + " " + " asc" / " desc"; empty without a field.
QString ObtieneOrderBy(const QString& campoOrden, bool ascendente);
// "SELECT " fields " from " table " " CR LF where CR LF.
QString CreaSQL(const QStringList& campos, const QString& tabla, const QString& where);

}  // namespace audit
