#pragma once
// Regional settings of the workstation as the program reads them. Nothing
// depends on LANG: the default is Spanish, day/month/year.
#include <QChar>
#include <QString>

namespace ui {

struct Regional {
    QChar separadorDecimal = QLatin1Char(',');
    QChar separadorMiles = QLatin1Char('.');
    QString fechaCorta = QStringLiteral("dd/MM/yyyy");   // QDateTime format
    QString hora = QStringLiteral("HH:mm:ss");           // QDateTime format
    int digitosMoneda = 2;
};

// The settings in force; tests set them explicitly.
const Regional& regional();
void EstablecerRegional(const Regional& r);

}  // namespace ui
