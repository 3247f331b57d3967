#pragma once
// Date arithmetic of the date-range control: the period presets, the weekday
// and last-day helpers, and reading a typed date.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace audit {

// The presets in list order.
QStringList PresetsPeriodo();

// The weekday of a date value or text, Sunday = 1 ... Saturday = 7, as text;
// empty when the value is not a date.
QString fDiaSem(const QVariant& Fecha);
// The last day of a month (texts as typed); 0 when they name no month.
qint16 fUltimoDiaDelMes(const QString& Mes, const QString& Anio);

// A typed date text ("dd/mm/yyyy", the regional short form, ISO); an invalid
// QDate when it is none.
QDate LeerFecha(const QString& texto);
// A date in the regional short form.
QString FechaCorta(const QDate& fecha);

// The dates of a preset (name compared trimmed, without regard to case) for
// the given day. false when the name is no preset; the texts are then left.
bool CalcularPeriodo(const QString& periodo, const QDate& hoy, QString& desde, QString& hasta);

}  // namespace audit
