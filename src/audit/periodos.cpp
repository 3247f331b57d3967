/*
 * Computes the date texts of the period presets, weekday numbers and month lengths, and parses
 * typed dates. CalcularPeriodo fills its two output texts from a preset name and a given day. The
 * day and week presets use FechaCorta, while the month and year presets use a fixed dd/mm/yyyy
 * form. LeerFecha tries the regional short form before the platform's own date reader.
 */
#include "audit/periodos.h"

#include "platform/ado/fecha_texto.h"
#include "platform/ui/regional.h"
#include "platform/ui/textos.h"

#include <QDateTime>

namespace audit {

namespace {

// Zero-padded to two digits: 3 gives "03".
QString DosDigitos(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

QString MesCompleto(const QDate& d, bool inicio) {
    const QString mm = DosDigitos(d.month());
    const QString yyyy = QString::number(d.year());
    if (inicio)
        return QStringLiteral("01/") + mm + QLatin1Char('/') + yyyy;
    // The end of the month comes from fUltimoDiaDelMes on the padded texts, so month 4 ends on 30.
    const qint16 ultimo = fUltimoDiaDelMes(mm, yyyy);
    return QString::number(ultimo) + QLatin1Char('/') + mm + QLatin1Char('/') + yyyy;
}


}  // namespace

QStringList PresetsPeriodo() {
    return {QStringLiteral("Fecha"),      QStringLiteral("Semana Actual"),
            QStringLiteral("Semana Proxima"), QStringLiteral("Semana Pasada"),
            QStringLiteral("Mes Actual"), QString::fromUtf8("Año Actual"),
            QStringLiteral("Mes Pasado"), QString::fromUtf8("Año pasado"),
            QStringLiteral("Todo")};
}

QDate LeerFecha(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    // The regional short form is tried first, and the platform reader sees only text it rejects.
    // Fields that reader accepts but that form no date give an invalid QDate.
    const QDate regional = QDate::fromString(t, ui::regional().fechaCorta);
    if (regional.isValid())
        return regional;
    ado::FechaTexto f;
    if (!ado::LeerFechaTexto(t, f))
        return {};
    return QDate(f.anio, f.mes, f.dia);
}

QString FechaCorta(const QDate& fecha) { return fecha.toString(ui::regional().fechaCorta); }

QString fDiaSem(const QVariant& Fecha) {
    QDate d;
    if (Fecha.typeId() == QMetaType::QDate)
        d = Fecha.toDate();
    else if (Fecha.typeId() == QMetaType::QDateTime)
        d = Fecha.toDateTime().date();
    else if (Fecha.isValid() && !Fecha.isNull())
        d = LeerFecha(Fecha.toString());
    if (!d.isValid())
        return {};
    // Qt counts Monday = 1 to Sunday = 7, and the modulo shifts this to Sunday = 1: Sunday 7 gives
    // 1, Monday 1 gives 2, Saturday 6 gives 7.
    return QString::number(d.dayOfWeek() % 7 + 1);
}

qint16 fUltimoDiaDelMes(const QString& Mes, const QString& Anio) {
    bool okMes = false, okAnio = false;
    const int mes = Mes.trimmed().toInt(&okMes);
    const int anio = Anio.trimmed().toInt(&okAnio);
    // Month 4 gives the 1st of month 5 minus one day, which is 30. Month 13, or a text that is no
    // number, gives 0.
    const QDate primero(anio, mes, 1);
    if (!okMes || !okAnio || !primero.isValid())
        return 0;
    return static_cast<qint16>(primero.addMonths(1).addDays(-1).day());
}

bool CalcularPeriodo(const QString& periodo, const QDate& hoy, QString& desde, QString& hasta) {
    const QString p = periodo.trimmed();
    const int w = hoy.dayOfWeek() % 7 + 1;   // Sunday = 1
    // This goes back to the Sunday that opens the week: on a Wednesday w is 4 and the date goes
    // back 3 days; on a Sunday it stays.
    const QDate domingo = hoy.addDays(-(w - 1));
    if (ui::IgualSinMayusculas(p, "Fecha")) {
        desde = hasta = FechaCorta(hoy);
    } else if (ui::IgualSinMayusculas(p, "Semana Actual")) {
        desde = FechaCorta(domingo);
        hasta = FechaCorta(domingo.addDays(6));
    } else if (ui::IgualSinMayusculas(p, "Semana Proxima")) {
        desde = FechaCorta(domingo.addDays(7));
        hasta = FechaCorta(domingo.addDays(13));
    } else if (ui::IgualSinMayusculas(p, "Semana Pasada")) {
        // Going back w days always lands on the day before this week's Sunday: four days from a
        // Wednesday (w 4), one day from a Sunday (w 1).
        const QDate sabado = hoy.addDays(-w);
        hasta = FechaCorta(sabado);
        desde = FechaCorta(sabado.addDays(-6));
    } else if (ui::IgualSinMayusculas(p, "Mes Actual")) {
        desde = MesCompleto(hoy, true);
        hasta = MesCompleto(hoy, false);
    } else if (ui::IgualSinMayusculas(p, "Mes Pasado")) {
        // Qt clamps the day when the earlier month is shorter, and only its month and year are
        // used.
        const QDate antes = hoy.addMonths(-1);
        desde = MesCompleto(antes, true);
        hasta = MesCompleto(antes, false);
    } else if (ui::IgualSinMayusculas(p, "Año Actual")) {
        desde = QStringLiteral("01/01/") + QString::number(hoy.year());
        hasta = QStringLiteral("31/12/") + QString::number(hoy.year());
    } else if (ui::IgualSinMayusculas(p, "Año pasado")) {
        desde = QStringLiteral("01/01/") + QString::number(hoy.year() - 1);
        hasta = QStringLiteral("31/12/") + QString::number(hoy.year() - 1);
    } else if (ui::IgualSinMayusculas(p, "Todo")) {
        desde = QStringLiteral("01/01/1980");
        hasta = QStringLiteral("31/12/2220");
    } else {
        // An unknown name returns here, before desde or hasta is touched.
        return false;
    }
    return true;
}

}  // namespace audit
