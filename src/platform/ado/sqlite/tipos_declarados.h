#pragma once
// The record-access type of a column from the type SQLite keeps for it (the
// text of its declaration): "NVARCHAR(40)" -> 202 of size 40, and so on.
#include <QString>

namespace ado::sqlite {

struct TipoDeclarado {
    int tipo = 0;          // 0: the declaration says nothing usable
    qint64 tamano = 0;
    int precision = 0;
    int escala = 0;
};

TipoDeclarado LeerTipoDeclarado(const char* declaracion);
TipoDeclarado LeerTipoDeclarado(const QString& declaracion);

// How a value of a column of type `tipo` is read back.
enum class Lectura { PorClase, Entero, Real, Texto, Binario, Fecha, Logico };
Lectura LecturaDe(int tipo);

bool EsTipoTexto(int tipo);
// DefinedSize of a column whose value shows the type only (an expression).
qint64 TamanoPorDefecto(int tipo);

}  // namespace ado::sqlite
