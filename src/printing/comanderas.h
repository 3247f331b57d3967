#pragma once
// The kitchen-printer table "Comanderas.cfg" of the program folder: records of
// 910 bytes, Windows-1252, each field filled out to its width. Another program
// of the suite writes it; this program only reads it, afresh on every lookup.
#include <QByteArray>
#include <QList>
#include <QString>

namespace printing {

constexpr qsizetype kLargoRegistroComandera = 910;

// One record, each field the text of its stored bytes (fill included).
struct RegistroComandera {
    QString Clave;               // workstation: computer name "|" user
    QString Nombre;              // printer name; blank: never selected
    QString Puerto;              // "COM" and the port number
    QString Reservado1;
    QString ImprimeEncabezado1;  // switches: "S" or "s" is on
    QString Encabezado1;
    QString ImprimeEncabezado2;
    QString Encabezado2;
    QString ImprimeComprobante;
    QString ImprimeNombre;
    QString ImprimePie;
    QString Pie;
    QString Reservado2;
    QString Reservado3;
    QString Reservado4;
    QString PrecioEnLineaAparte;
    QString FinLinea;

    // The record of exactly kLargoRegistroComandera bytes (a shorter block
    // reads as if filled with blanks).
    static RegistroComandera DeBytes(const QByteArray& bytes);
    // The stored form: every field filled with blanks or cut to its width.
    QByteArray Bytes() const;
};

// A one-character switch field is on when it holds "S" in either case.
bool InterruptorActivo(const QString& campo);

// Every whole record of a file's contents, in file order; a partial record at
// the end is left out.
QList<RegistroComandera> LeerRegistrosComandera(const QByteArray& contenido);

// Where the table lives: the program folder, the name matched without regard
// to case.
QString ArchivoComanderas();

// The record the last lookup read; empty before the first.
RegistroComandera& gComandera();

// Finds this workstation's record (the first in file order whose key equals
// "computer|user" without regard to case and that has a name), of the printer
// `NombreComandera` when not empty. Sets `Encontrada` only when found; never
// fails: a missing file is created empty and finds nothing.
void ExisteComandera(bool& Encontrada, const QString& NombreComandera);

}  // namespace printing
