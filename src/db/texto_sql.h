#pragma once
// Text tools for rewriting SQL. Every search here ignores letter case and
// skips quoted literals ('...' with '' inside), so data written into a
// statement never changes what a rewrite does.
#include <QRegularExpression>
#include <QString>
#include <functional>

namespace db {

// A copy of `sql` where every character inside a quoted literal (quotes
// excluded) is replaced by U+0001, so positions match the given text. An
// unterminated literal runs to the end.
QString EnmascararLiterales(const QString& sql);
// True when `sql` ends inside an unterminated literal.
bool LiteralSinCerrar(const QString& sql);

// Position of `buscado` outside literals at or after `desde`, -1 when absent.
qsizetype BuscarFueraDeLiterales(const QString& sql, const QString& buscado, qsizetype desde = 0);
bool ContieneFueraDeLiterales(const QString& sql, const QString& buscado);
// Every occurrence outside literals replaced, left to right.
QString ReemplazarFueraDeLiterales(const QString& sql, const QString& buscado, const QString& reemplazo);
// Every match of `patron` outside literals replaced by what `reemplazo`
// returns for it (the matched text is taken from `sql` itself).
QString ReemplazarPatronFueraDeLiterales(const QString& sql, const QRegularExpression& patron,
                                         const std::function<QString(const QString&)>& reemplazo);
QString ReemplazarPatronFueraDeLiterales(const QString& sql, const QRegularExpression& patron,
                                         const QString& reemplazo);

// The number a text begins with, as the platform's Val reads it: leading
// blanks skipped, optional sign, digits with "." as the only decimal point;
// 0 when the text does not begin with a number.
double ValorNumerico(const QString& texto);
// A number written for SQL: "." as decimal point, no grouping, no exponent.
QString NumeroSql(double valor);

}  // namespace db
