/*
 * Builds the Spanish messages shown when a SQL Server statement uses something the local database
 * cannot run: stored procedures, temporary tables, variables, blocks, some forms of IF and TOP,
 * negative or null row counts and too deep nesting. Each function returns a new QString. The
 * row-count messages take the clause's name, and the nesting message reads its limit from
 * ado::sql::kProfundidadMaxima.
 */
#pragma once
// Why a SQL Server text cannot run on the local database.
#include "platform/ado/sql/palabras.h"

#include <QString>

namespace ado::sqlite::mensajes {

inline QString Procedimientos() {
    return QStringLiteral("Los procedimientos almacenados no están disponibles en la base de datos local.");
}
inline QString TablasTemporales() {
    return QStringLiteral("Las tablas temporales (#) no están disponibles en la base de datos local.");
}
inline QString Variables() {
    return QStringLiteral("Las variables de SQL Server no están disponibles en la base de datos local.");
}
inline QString Bloques() {
    return QStringLiteral("Los bloques BEGIN ... END no están disponibles en la base de datos local.");
}
inline QString Condicion() {
    // The message quotes the one IF form it names as accepted, so the user sees the shape to
    // rewrite to.
    return QStringLiteral("En la base de datos local IF solo admite \"IF [NOT] EXISTS (SELECT ...)\" "
                          "seguido de una sentencia.");
}
inline QString Porcentaje() {
    // Only 100 is named as allowed, since TOP 100 PERCENT keeps every row.
    return QStringLiteral("TOP ... PERCENT solo admite 100 en la base de datos local.");
}
inline QString EmpatesSinOrden() {
    return QStringLiteral("TOP ... WITH TIES necesita un ORDER BY en su misma consulta.");
}
inline QString EmpatesConDistinct() {
    return QStringLiteral("TOP ... WITH TIES junto con DISTINCT no está disponible en la base de datos local.");
}
inline QString EmpatesEnExpresion() {
    return QStringLiteral("TOP ... WITH TIES en una subconsulta dentro de una expresión no está disponible en la "
                          "base de datos local.");
}
inline QString TopEnEscritura() {
    return QStringLiteral("TOP en INSERT, UPDATE o DELETE no está disponible en la base de datos local.");
}
inline QString TopConOffset() {
    return QStringLiteral("TOP no se puede usar junto con OFFSET ... FETCH en la misma consulta.");
}
// `clausula`: TOP, OFFSET or FETCH.
inline QString CuentaNegativa(const QString& clausula) {
    // The clause leads the sentence: for OFFSET it reads "OFFSET no admite un número de filas
    // negativo."
    return clausula + QStringLiteral(" no admite un número de filas negativo.");
}
inline QString CuentaNula(const QString& clausula) {
    return clausula + QStringLiteral(" no admite un número de filas nulo.");
}
inline QString Anidamiento() {
    // The limit is written from the constant, so the text changes along with kProfundidadMaxima.
    return QStringLiteral("La sentencia anida más de ") + QString::number(ado::sql::kProfundidadMaxima) +
           QStringLiteral(" niveles de paréntesis: la base de datos local no la puede leer.");
}

}  // namespace ado::sqlite::mensajes
