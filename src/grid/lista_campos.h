#pragma once
// The grid's column lists: the pairs of expression and alias of the host's
// statement, and the select lists built from the probe's fields.
#include "platform/ado/sql/tokenizador.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace grid {

struct ParEquivalencia {
    QString Expresion;
    QString Alias;
};

// An error the list builders hand to the error dialog; the answer decides
// (4 retry, 5 go on, anything else leave).
using ReportarError = std::function<int(qint32 numero, const QString& descripcion)>;

// A column name as a bracketed identifier, "]" doubled; NombreSql is what
// goes between the brackets.
using ado::sql::Corchetes;
QString NombreSql(const QString& nombre);

// The pairs "expression AS alias" of the statement's outer select list, in
// order, then one empty pair. A lone name is stored bracketed, any other
// expression as written.
QList<ParEquivalencia> Equias(const QString& sql, const ReportarError& reportar);
// Alias of an expression (`equivalencia` true) or expression of an alias;
// `campo` unchanged when no pair matches.
QString EquiCampo(const QList<ParEquivalencia>& lista, const QString& campo, bool equivalencia);
// Every entry that is an alias becomes "expression as alias" (entries end at
// "," or "|" outside parentheses, literals and names); the list is rewritten
// in place and returned.
QString ArmarListaCampos(const QList<ParEquivalencia>& lista, QString& campos);

struct CampoSonda {
    QString nombre;
    int tipo = 0;
};

struct ListasCampos {
    QString campos;            // select list of all columns
    QString todosCampos;       // the list the column chooser offers
    QString camposFecha;       // "|i|" per date column (mode A)
    QStringList filtroCampos;  // search-column list, "Todos" first
};

// Builds the lists from the probe's fields. Mode B when `camposSel` is not
// blank. `camposFecha` starts from the given text (it only grows). Without
// `conClave` (pages read by position, not by key) no key column is added.
ListasCampos ArmarListas(const QList<CampoSonda>& campos, const QString& camposSel, qint16 formatDate,
                         const QString& primaryKey, const QString& sonda, const QString& camposElegidos,
                         const QString& camposFecha, bool conClave = true);

}  // namespace grid
