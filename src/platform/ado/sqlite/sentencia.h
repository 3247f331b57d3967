#pragma once
// The rewrite rules applied to the tokens of one statement.
#include "platform/ado/sqlite/adaptador.h"
#include "platform/ado/sql/division.h"

#include <QHash>
#include <QPair>

namespace ado::sqlite {

// The adapter works on the shared SQL tokens.
using namespace ado::sql;

class Sentenciador {
public:
    Sentenciador(const Tokens& tokens, const ContextoAdaptacion& contexto);

    // Applies every rule; false, with Error(), when the statement cannot run
    // on SQLite. Type hints of the select list go to `tiposPorAlias`.
    bool Adaptar(QMap<QString, int>& tiposPorAlias);
    QString Error() const { return error_; }
    QString Texto() const;

    // Navigation over the significant tokens left (-1: none).
    int Primera() const { return Sig(-1); }
    int Sig(int i) const;
    int Ant(int i) const;
    bool Es(int i, const char* palabra) const;
    // The dotted name that follows `i`, each part as a double-quoted
    // identifier; `fin` gets the index of its last token.
    QString NombreTras(int i, int* fin = nullptr) const;
    void Reescribir(int i, const QString& texto);

private:
    struct Pieza {
        Token t;
        QString salida;     // what is written for the token
        QString sufijo;     // written right after it
        int prof = 0;       // parenthesis depth (a parenthesis: the outer one)
        int pareja = -1;    // the matching parenthesis
        bool quitado = false;
    };
    struct Rango {
        int ini = -1;
        int fin = -1;
        bool Valido() const { return ini >= 0 && fin >= ini; }
    };

    bool Prohibidos();
    void QuitarDbo();
    void QuitarSugerencias();
    void Funciones();
    bool Top();
    void Tipos(QMap<QString, int>& tiposPorAlias);
    void Concatenar();
    void Cotejar();
    void Borrar();
    void Identidad();

    void Quitar(int desde, int hasta);
    bool EsTipo(int i, TipoToken tipo) const { return i >= 0 && p_[i].t.tipo == tipo; }
    bool EsComparacion(int i) const;
    Rango PrimarioQueTermina(int i) const;
    Rango PrimarioQueEmpieza(int i) const;
    int NombreDeLlamada(const Rango& r) const;   // function name index of a call, else -1
    bool EsTexto(const Rango& r) const;
    bool ExpresionTexto(int ini, int fin) const;
    QString CotejoDe(const Rango& r) const;

    QVector<Pieza> p_;
    const ContextoAdaptacion& contexto_;
    QHash<int, QString> tipoConvert_;          // CONVERT name index -> type text
    QVector<int> getdate_;                     // GETDATE name indexes
    QVector<int> identidad_;                   // @@IDENTITY indexes
    QVector<QPair<int, QString>> limites_;     // LIMIT to write after a token
    QString error_;
};

}  // namespace ado::sqlite
