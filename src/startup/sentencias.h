#pragma once
// INSERT and UPDATE texts composed from a column-value list.
#include <QList>
#include <QString>
#include <QStringList>

namespace startup {

struct CampoValor {
    QString Campo;   // column name, written unchanged
    QString Valor;   // a finished SQL literal (quoted text, number or Null)
};

// The shared list: one statement's pairs at a time.
QList<CampoValor>& gCampos();

// Appends one pair (the first of a statement with `reiniciar`). The value
// loses its apostrophes, "null" in any case becomes Null, anything else the
// literal of the type marker ("'" text, "@" number). The caller's text is
// never changed. False, and nothing added, on an empty list without
// `reiniciar`.
bool AgregarCampoValor(const QString& campo, const QString& valor, const QString& tipo, bool reiniciar);

// Appends "INSERT INTO t (..) VALUES (..)" or "UPDATE t SET .. WHERE .." and
// then an empty element to `sentencias`. An UPDATE condition without the word
// WHERE gets " WHERE " in front (also in the caller's text). Without
// `conservar` the pair list becomes one element with empty texts. False on
// an empty list.
bool ArmarSentenciaSQL(QList<CampoValor>& pares, QStringList& sentencias, const QString& tabla, bool esUpdate,
                       QString& condicion, bool conservar);
bool ArmarSentenciaSQL(QList<CampoValor>& pares, QStringList& sentencias, const QString& tabla,
                       bool esUpdate = false);

// Appends "(cols) VALUES (vals)" to `sentencia`; `vaciar` empties the list.
bool ArmarListaValores(QString& sentencia, QList<CampoValor>& pares, bool vaciar);

// On an Oracle connection: "TOP n *" becomes "* ... WHERE ROWNUM <= n" and a
// lone LEN becomes LENGTH. Throws db::FalloEjecucion (invalid argument) for a
// "top " without a "*" after it.
QString AdaptarSQLOracle(const QString& sentenciaSQL);

}  // namespace startup
