#pragma once
// The column-width file CONSULTASLEN.QXV: one line per table, two quoted
// fields (the table, the widths in twips each followed by "|"), Windows-1252
// with CR LF. The file is replaced as a whole, never left half written.
#include <QList>
#include <QString>
#include <optional>

namespace lookup {

inline const QString kArchivoAnchos = QStringLiteral("CONSULTASLEN.QXV");

struct LineaAnchos {
    QString tabla;
    QString anchos;
};

// The lines of the file; nullopt when it does not exist or cannot be read.
std::optional<QList<LineaAnchos>> LeerArchivoAnchos(const QString& ruta);

// A width as the widths text writes it: a single-precision number, with a
// leading blank when not negative and "." as decimal point.
QString TextoAncho(double twips);

// The widths text of a list of widths.
QString TextoAnchos(const QList<double>& twips);

// Writes `tabla`'s line into the file, keeping every other table's line;
// creates the file when missing. False (with `error`) when it cannot be written.
bool GrabarArchivoAnchos(const QString& ruta, const QString& tabla, const QString& anchos, QString* error);

}  // namespace lookup
