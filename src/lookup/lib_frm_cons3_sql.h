#pragma once
// The statements the list lookup dialog derives from its query: the table it
// reads, the query cut before its closing GROUP BY / ORDER BY, the condition
// of a new search and the date-column order. All work on the tokens of the
// SQL tokenizer; typed text enters only as an SQL literal.
#include "platform/ado/sql/condicion.h"

#include <QString>
#include <functional>
#include <optional>

namespace lookup {

// An SQL text literal of a value (the database object's formatter).
using LiteralSql = std::function<QString(const QString&)>;

// The table or view the query reads: the name after its FROM; empty without one.
QString TablaDeConsulta(const QString& sql);

// A word (letters, "_") occurs in a name of the query, without regard to
// case; literals and comments do not count.
bool NombraEnConsulta(const QString& sql, const QString& palabra);

// The query cut before the first of its closing GROUP BY, ORDER BY, LIMIT or
// OFFSET of the outer statement, and from there on.
struct ConsultaCortada {
    QString sinOrden;
    QString orden;
};
ConsultaCortada CortarOrden(const QString& sql);

// The LIKE pattern of a typed search: with `contiene`, the typed words in
// that order anywhere in the column; without it, the column begins with the
// text and "*" stands for any characters. Everything else typed matches
// only itself.
QString PatronBusquedaConsulta(const QString& escrito, bool contiene);

// The query with one more condition "campo like patrón" before its closing
// clause: joined with AND to an existing WHERE of the outer statement, each
// in parentheses. Nothing when the query cannot take it whole (`motivo`
// tells why).
std::optional<QString> ConsultaConBusqueda(const QString& sql, const QString& campo, const QString& escrito,
                                           bool contiene, const LiteralSql& literal,
                                           ado::sql::Encierro* motivo = nullptr);

// The query ordered by `columna` on the server (descending for the column
// "fechahorafinromaneo"), the order before a closing LIMIT or OFFSET;
// unchanged when it already has an order clause.
QString ConsultaOrdenadaPor(const QString& sql, const QString& columna);

// A column name bracket-quoted with "]" doubled.
QString NombreCitado(const QString& nombre);

}  // namespace lookup
