#pragma once
// The generated part of the demo data (what the fixed script cannot hold:
// encoded passwords, dates around today, this workstation, the volumes).
#include "demo/azar.h"

#include <QDateTime>
#include <QString>
#include <QVector>
#include <utility>

namespace ado {
class Connection;
}

namespace demo {

// A voucher written to the database, for the rows that refer to it.
struct ComprobanteDemo {
    QString tc;           // right-aligned to four characters
    QString id;           // branch 4 + number 8 + letter 1
    QString descripcion;  // "Factura A 0001-00000123"
    QString programa;     // program of the suite that writes it
    QString ventana;      // window of that program
    QString usuario;
    QString cuenta;
    QDateTime fecha;
    double importe = 0;
};

// A user of the suite as the audit and log rows show it.
struct UsuarioDemo {
    QString nombre;
    QString equipo;  // workstation name
    int peso = 1;    // share of the activity
};

struct ContextoDemo {
    ContextoDemo(ado::Connection& c, unsigned semilla, QDateTime referencia)
        : cnn(c), azar(semilla), ahora(std::move(referencia)) {}
    ado::Connection& cnn;
    Azar azar;
    QDateTime ahora;                        // "today" of the demo
    QVector<UsuarioDemo> usuarios;          // the active users, by weight
    QVector<ComprobanteDemo> comprobantes;  // in date order
    QString error;

    // The start of the period the demo covers (about eighteen months).
    QDateTime Inicio() const { return ahora.addDays(-548); }
    // A time within working hours on a working day between `desde` and `hasta`.
    QDateTime MomentoHabil(const QDateTime& desde, const QDateTime& hasta);
};

// Program name the saved views and the task rows belong to.
inline QString ProgramaAuditoria() { return QStringLiteral("vqauditoria"); }

bool CargarUsuarios(ContextoDemo& c);
bool CargarConfiguracionVariable(ContextoDemo& c);
bool CargarVistasGuardadas(ContextoDemo& c);
bool CargarPuesto(ContextoDemo& c);
bool CargarComprobantes(ContextoDemo& c);
bool CargarRecibos(ContextoDemo& c);
bool CargarImpresion(ContextoDemo& c);
bool CargarAuditoria(ContextoDemo& c, int filas);
bool CargarRegistros(ContextoDemo& c, int filasAuditoria);
// Report files and audit rows of the reprint; after the audit rows.
bool CargarReimpresion(ContextoDemo& c);

}  // namespace demo
