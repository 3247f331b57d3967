#pragma once
// Dates written as text: the ISO form the embedded engine stores and the
// day-first form the program writes in its literals. Reading works on raw
// bytes without allocating, so collations can use it on every comparison.
#include <QDateTime>
#include <QString>

namespace ado {

struct FechaTexto {
    int anio = 0, mes = 0, dia = 0;
    int hora = 0, minuto = 0, segundo = 0, milis = 0;
    bool conHora = false;
    bool anioPrimero = false;   // "yyyy-MM-dd..." or "yyyymmdd" rather than day-first
    bool compacta = false;      // "yyyymmdd"
};

// Reads, with blanks around allowed:
//   "yyyy-MM-dd[( |T)HH:mm[:ss[.fff]]]" (also "/" or "." between the parts),
//   "yyyymmdd[ HH:mm[:ss[.fff]]]",
//   "dd/mm/yyyy[ hh:mm[:ss[.fff]]]" (also "-" or "."), with a two-digit year
//   read as 20yy below 50 and 19yy from 50 on.
// false for anything else and for impossible dates or times.
bool LeerFechaTexto(const char* texto, qsizetype n, FechaTexto& f);
bool LeerFechaTexto(const QString& texto, FechaTexto& f);

// The form the engine stores, "yyyy-MM-dd[ HH:mm:ss[.fff]]": digits and
// separators in their places. Two such texts of one length order by their
// bytes as by their fields. Whether the fields name a date and time that
// exist is FechaPosible's (then LeerFechaTexto reads the text too). Both look
// at fixed places only: a collation asks them on every comparison.
bool EnFormaGuardada(const char* texto, qsizetype n);
bool FechaPosible(const char* texto, qsizetype n);   // of a text in that form

// Grows with time: two dates compare as their keys do.
qint64 ClaveFecha(const FechaTexto& f);
QDateTime ComoDateTime(const FechaTexto& f);
FechaTexto DesdeDateTime(const QDateTime& t);
// "yyyy-MM-dd HH:mm:ss", with ".zzz" when there are milliseconds.
QString TextoIso(const FechaTexto& f);
// A date value of a record (QDateTime, QDate or a text in one of the forms
// above) in ISO form; empty when it is not a date.
QString FechaIso(const QVariant& valor);

}  // namespace ado
