#include "platform/ado/sqlite/busqueda_pagina.h"

#include "platform/ado/sql/tokenizador.h"
#include "platform/ado/sqlite/lecturas_volatiles.h"
#include "platform/ado/sqlite/preparado.h"

#include <algorithm>

namespace ado::sqlite {

namespace {

// Learnt page starts are placed among the rows added since by counting
// those rows; past this many pages of them they are learnt again.
constexpr qint64 kAgregadasSinReaprender = 4;

}  // namespace

qint64 Agregadas(sqlite3* db, const QString& tabla, const QString& condicion, qint64 maximo,
                 const QVector<TerminoOrden>* orden, const QVector<bool>* nulables, const QVector<QVariant>* antes) {
    // Along the row ids: the rows added are the last ones.
    QString sql = QStringLiteral("SELECT count(*) FROM ") + ado::sql::IdentificadorCitado(tabla) +
                  QStringLiteral(" NOT INDEXED WHERE rowid > ?1");
    if (orden && antes) sql += QStringLiteral(" AND ") + Posicion(*orden, nulables ? *nulables : QVector<bool>(), true, 2);
    if (!condicion.isEmpty()) sql += QStringLiteral(" AND (") + condicion + QLatin1Char(')');
    const LecturasDeSentencia lecturas;
    Preparado c(db, sql);
    if (!c.Valida()) return -1;
    c.EnlazarValor(1, QVariant(maximo));
    if (orden && antes)
        for (qsizetype i = 0; i < antes->size(); ++i) c.EnlazarValor(int(i) + 2, antes->at(i));
    if (!c.Fila() || lecturas.DelMomento()) return -1;
    return c.Entero(0);
}

PaginaBuscada BuscarPagina(sqlite3* db, const PaginaConSalto& p, const PaginaConSalto& fuente, const LugarPagina& lugar,
                           const MapaPaginas& m, std::optional<qint64> maximoAhora, qint64 total, bool conVuelta,
                           const std::function<void()>& contadas) {
    PaginaBuscada r;
    if (m.estado != MapaPaginas::Estado::Aprendido || !m.inicios) return r;
    // Where the page starts in the order the starts are of, and its rows: of
    // starts learnt the other way round, the slice at the other end.
    QVector<TerminoOrden> orden = p.orden + lugar.desempate;
    qint64 objetivo = p.salto, filas = p.filas;
    if (m.alReves) {
        const qint64 fin = total - p.salto;
        if (total < 0 || fin <= 0) return r;
        objetivo = std::max<qint64>(0, fin - p.filas);
        filas = fin - objetivo;
        orden = Invertido(orden);
    }
    qsizetype desde = objetivo / p.filas;
    if (desde >= m.inicios->size()) return r;
    qint64 desplazamiento = objetivo - desde * p.filas;
    if (maximoAhora && m.momento.marca) {
        // Rows were appended since the starts were learnt, some maybe before
        // this page's: the page starts at the latest learnt start that has
        // not moved past it, that many rows on. Once many were added, the
        // starts are learnt again.
        const qint64 maximo = m.momento.marca->maximo;
        bool hallado = false;
        for (int vueltas = 0; vueltas < 3 && desde >= 0; ++vueltas, --desde) {
            const qint64 antes = Agregadas(db, fuente.tabla, fuente.condicion, maximo, &orden, &lugar.nulables,
                                           &m.inicios->at(desde));
            if (antes < 0) break;
            if (contadas) contadas();
            const qint64 inicio = desde * p.filas + antes;
            if (inicio <= objetivo) {
                desplazamiento = objetivo - inicio;
                hallado = true;
                break;
            }
        }
        if (!hallado) {
            r.olvidar = true;
            return r;
        }
        r.olvidar = *maximoAhora - maximo > kAgregadasSinReaprender * p.filas;
    }
    r.valores = m.inicios->at(desde);
    bool* vuelta = conVuelta ? &r.vuelta : nullptr;
    r.sql = m.alReves ? PaginaDesdeAlReves(fuente, lugar.desempate, lugar.nulables, desplazamiento, filas, vuelta)
                      : PaginaDesde(fuente, lugar.desempate, lugar.nulables, desplazamiento);
    return r;
}

}  // namespace ado::sqlite
