#pragma once
// Texts a hostile user types into a box whose value ends up in SQL: each one
// tries to leave its literal through a rewrite that reads SQL as plain text.
#include <QString>
#include <QStringList>

namespace prueba {

inline QStringList TextosHostiles() {
    return {
        QStringLiteral("x 1/**/FROM/**/ss_auditoria;DELETE/**/FROM/**/ss_auditoria--[ as [Usuario]"),
        QStringLiteral(")) s; DELETE FROM ss_auditoria --'order by 1"),
        QStringLiteral("O'Neil"),
        QStringLiteral("''; DELETE FROM ss_auditoria; --"),
        QStringLiteral("a]b"),
        QStringLiteral("x] as [menu], 1 as [y"),
        QStringLiteral("/* x */ -- y"),
        QStringLiteral("*/ DELETE FROM ss_auditoria /*"),
        QStringLiteral("a as b"),
        QStringLiteral(" as [Usuario]"),
        QStringLiteral("order by 1"),
        QStringLiteral("x' order by 1 --"),
        QStringLiteral("; DELETE FROM ss_auditoria"),
        QStringLiteral("1' where 1=1 or '1'='1"),
        QStringLiteral("x where y"),
        QStringLiteral("from ss_auditoria join t"),
        QStringLiteral("exec sp_who"),
        QStringLiteral("group by Usuario"),
        QStringLiteral("50%_[x]"),
        QStringLiteral("|,|"),
        QStringLiteral("N'x'"),
        QStringLiteral("\"q\" `b`"),
        QString::fromUtf8("pâte, d\u00e9j\u00e0"),
        QStringLiteral("a") + QChar(0) + QStringLiteral("b"),
        QString(100 * 1024, QLatin1Char('\'')),
    };
}

// The texts that fit the demo table's 50-character user column.
inline QStringList TextosHostilesCortos() {
    QStringList r;
    for (const QString& t : TextosHostiles())
        if (t.size() <= 50 && !t.contains(QChar(0))) r << t;
    return r;
}

}  // namespace prueba
