#pragma once
// Text the suite's files hold, and the two name comparisons of the program.
//
// The suite's files (INI, BASES.TXT, consultas.qxv, Comanderas.cfg, widths
// files, view scripts, ticket bytes) are Windows-1252. A character outside it
// is written as one "?", whichever file it goes to.
#include <QByteArray>
#include <QString>
#include <QStringView>

namespace ui {

QString DesdeWindows1252(const QByteArray& bytes);
QByteArray AWindows1252(QStringView texto);
// Bytes that are valid UTF-8 read as UTF-8 (a file written by this program),
// any other as Windows-1252 (a file of the suite).
QString DesdeUtf8OWindows1252(const QByteArray& bytes);

// Names as Windows compares them: without regard to letter case.
bool IgualSinMayusculas(QStringView a, QStringView b);
bool IgualSinMayusculas(QStringView a, QLatin1String b);
// A literal is UTF-8.
inline bool IgualSinMayusculas(QStringView a, const char* b) { return IgualSinMayusculas(a, QString::fromUtf8(b)); }
// The same, with the blanks around each side left out.
bool IgualRecortado(QStringView a, QStringView b);
bool IgualRecortado(QStringView a, QLatin1String b);
inline bool IgualRecortado(QStringView a, const char* b) { return IgualRecortado(a, QString::fromUtf8(b)); }

}  // namespace ui
