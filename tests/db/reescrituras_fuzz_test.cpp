// A bounded random run over the rewrites of statement text: statements
// pieced together from keywords, the rewritten names, marks, literals,
// comments and quoted names. Whatever the rewrite does, the literals, quoted
// names and comments of the statement come out as they went in.
#include "db/db_dll.h"
#include "platform/ado/sql/tokenizador.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <random>

namespace {

using ado::sql::TipoToken;

const char* const kPiezas[] = {
    "SELECT", "TOP", "5", "(3)", "*", "FROM", "WHERE", "ORDER BY", "AS", "MA_CUENTAS", "V_TA_CAJAS", "MV_ASIENTOS",
    "AC_CUENTASDIARIO", "@Admin_", "@Admin_MA_CUENTAS", "SS_MA_CUENTAS", "GO", "INSERT", "DELETE", "DROP", "UPDATE",
    "SET NOCOUNT ON", "BEGIN TRANS", "COMMIT", "with(nolock)", "getdate()", "Charindex(", "LEN(", "CONVERT(NVARCHAR,",
    "ISNULL(", "SUBSTRING(", "103", "=", "''", "(", ")", ",", ".", "{", ";", " ", " ", " ", "\n", "\r\n", "\t", "-",
    "/", "*", "N", "'x'", "'it''s'", "' MA_CUENTAS '", "'--'", "'/*'", "'@Admin_'", "N'a]b'", "'01/03/2024'",
    "-- MA_CUENTAS\n", "/* TOP 5 ' ) */", "[MA_CUENTAS]", "[a]]b]", "\"MV_ASIENTOS\"", "`@Admin_`", "[O'Brien]",
    "[ V_TA_CAJAS ]", "'",
};

QString Sentencia(std::mt19937& azar) {
    std::uniform_int_distribution<int> largo(1, 40);
    std::uniform_int_distribution<int> pieza(0, int(std::size(kPiezas)) - 1);
    QString s;
    for (int i = largo(azar); i > 0; --i) s += QString::fromUtf8(kPiezas[pieza(azar)]);
    return s;
}

// The texts of the tokens of the given kinds, in order; quoted names by the
// name they stand for.
std::string Unidos(const QStringList& l) { return l.join(QStringLiteral(" | ")).toStdString(); }

QStringList Datos(const QString& sql, std::initializer_list<TipoToken> tipos, bool ordenados = false) {
    QStringList r;
    for (const auto& t : ado::sql::Tokenizar(sql)) {
        if (std::find(tipos.begin(), tipos.end(), t.tipo) == tipos.end()) continue;
        r << (t.tipo == TipoToken::Identificador ? t.Nombre() : t.texto);
    }
    if (ordenados) r.sort();
    return r;
}

constexpr int kVueltas = 3000;

TEST(ReescriturasAlAzar, VistasDeSeguridadYMarcaNoTocanDatos) {
    std::mt19937 azar(20261214);
    const auto tipos = {TipoToken::Texto, TipoToken::Identificador, TipoToken::Comentario};
    for (int i = 0; i < kVueltas; ++i) {
        const QString sql = Sentencia(azar);
        const QStringList antes = Datos(sql, tipos);
        for (bool admin : {false, true}) {
            for (bool confidencial : {false, true}) {
                const QString r = db::SustituirVistasSeguridad(sql, admin, confidencial, QStringLiteral("vq"));
                ASSERT_EQ(Unidos(Datos(r, tipos)), Unidos(antes)) << sql.toStdString() << "\n=> " << r.toStdString();
            }
        }
        ASSERT_EQ(Unidos(Datos(db::QuitarMarcaAdmin(sql), tipos)), Unidos(antes)) << sql.toStdString();
    }
}

TEST(ReescriturasAlAzar, OracleNoTocaTextosNiNombres) {
    std::mt19937 azar(1214);
    for (int i = 0; i < kVueltas; ++i) {
        const QString sql = Sentencia(azar);
        QString r;
        try {
            r = db::TraducirOracle(sql);
        } catch (const db::FalloEjecucion&) {
            continue;   // an invalid TOP or an unterminated literal: the caller's error
        }
        // Dates become TO_DATE and an empty text compared with "=" becomes IS
        // NULL; every other literal and every name stays, maybe reordered by
        // InStr.
        QStringList antes = Datos(sql, {TipoToken::Texto, TipoToken::Identificador}, true);
        antes.removeAll(QStringLiteral("''"));
        antes.removeAll(QStringLiteral("'01/03/2024'"));
        QStringList despues = Datos(r, {TipoToken::Texto, TipoToken::Identificador}, true);
        despues.removeAll(QStringLiteral("''"));
        despues.removeAll(QStringLiteral("'01/03/2024'"));
        despues.removeAll(QStringLiteral("'DD/MM/YYYY'"));
        ASSERT_EQ(Unidos(despues), Unidos(antes)) << sql.toStdString() << "\n=> " << r.toStdString();
    }
}

TEST(ReescriturasAlAzar, ScriptOracleNoTocaDatos) {
    std::mt19937 azar(517);
    for (int i = 0; i < kVueltas; ++i) {
        const QString sql = Sentencia(azar);
        const QString r = db::NormalizarScriptOracle(sql);
        // Line comments go (the lines are joined); the rest stays.
        QStringList antes;
        for (const QString& d : Datos(sql, {TipoToken::Texto, TipoToken::Identificador, TipoToken::Comentario}))
            if (!d.startsWith(QLatin1String("--"))) antes << d;
        ASSERT_EQ(Unidos(Datos(r, {TipoToken::Texto, TipoToken::Identificador, TipoToken::Comentario})),
                  Unidos(antes))
            << sql.toStdString() << "\n=> " << r.toStdString();
        // Every statement cut from it lies outside literals and comments.
        QString resto = r;
        QString sentencia;
        QString despues;
        QStringList juntas;
        while (db::SiguienteSentenciaOracle(resto, sentencia, despues)) {
            juntas << Datos(sentencia, {TipoToken::Texto, TipoToken::Identificador, TipoToken::Comentario});
            resto = despues;
        }
        // (A literal left open runs to the end: a statement ending in it loses
        // its trailing blanks.)
        for (const QString& d : juntas)
            ASSERT_TRUE(std::any_of(antes.begin(), antes.end(), [&](const QString& a) { return a.startsWith(d); }))
                << sql.toStdString() << "\n=> " << d.toStdString();
    }
}

}  // namespace
