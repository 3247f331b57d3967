#pragma once
// The demo folder with the database object open, a fresh shared lookup
// object, helpers for small tables and mask files, and the list and tree
// dialogs scripted in place of their modal showing.
#include "audit/apoyo_demo.h"
#include "db/db_dll.h"
#include "lookup/lib_cls_cons3.h"
#include "lookup/lib_frm_cons3.h"
#include "lookup/lib_frm_cons3_tree.h"
#include "platform/ado/recordset.h"
#include "startup/estado_inicio.h"
#include "startup/mascaras_consultas.h"
#include "support/modal_guionado.h"

#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace prueba {

class ObjetoConDemo : public AuditConDemo {
protected:
    void SetUp() override {
        startup::ReemplazarConsultas(nullptr);
        AuditConDemo::SetUp();
    }
    void TearDown() override {
        startup::ReemplazarConsultas(nullptr);
        AuditConDemo::TearDown();
    }
    void Ejecutar(const QString& sql) {
        QString s = sql;
        db::gDB().EjecutaConsultaSQL(s);
        ASSERT_EQ(db::gDB().gCnn->errors().Count(), 0) << qPrintable(sql);
    }
    // Every row of a query, its cells joined by "|".
    QStringList Filas(const QString& sql) {
        ado::Recordset rs;
        db::gDB().AbrirRecordset(sql, rs);
        QStringList r;
        for (; rs.State() == ado::adStateOpen && !rs.Eof(); rs.MoveNext()) {
            QStringList celdas;
            for (int i = 0; i < rs.FieldCount(); ++i) celdas << rs.Valor(i).toString().trimmed();
            r << celdas.join(QLatin1Char('|'));
        }
        return r;
    }
    // The mask file of the folder: the defaults, then `extra` records.
    QString Mascaras(const QList<startup::RegistroMascaraConsulta>& extra = {}) {
        const QString ruta = entorno().Ruta(QStringLiteral("consultas.qxv"));
        EXPECT_TRUE(startup::CrearMascaraConsultas(ruta));
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::Append));
        for (const auto& r : extra) f.write(startup::CodificarMascara(r));
        return ruta;
    }
    void Configurar(const QString& clave, const QString& valor) {
        Ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '") + clave + QStringLiteral("'"));
        Ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('") + clave +
                 QStringLiteral("', '") + valor + QStringLiteral("')"));
    }
};

// What the list dialog held when it was shown.
struct Visto {
    QString SQL, CampoBusqueda, FiltroInicial, gConnString, CampoDevuelto, ValoresDefault;
    bool OrdenarPorLwv = false, CheckBoxes = false, UsaCantidades = false, CfgUsaConsultaLIKE = false;
    QString MuestraStock;
    QVariant StkNivel1;
    QStringList filas;   // first column of each row
    QList<bool> marcas;
    std::optional<QStringList> CmpsDevueltos;
    QString caption, cabecera;   // window title, header of the first column
    bool nuevaOculta = false;    // "&Nueva Busqueda" hidden
    int ancho = 0;               // window width in pixels
    int veces = 0;
};

class ConsultasConDialogo : public ObjetoConDemo {
protected:
    void TearDown() override {
        lista_.reset();
        arbol_.reset();
        ObjetoConDemo::TearDown();
    }
    // Shows nothing: records the dialog, then lets `accion` act on it.
    void AlMostrar(std::function<void(lookup::Lib_FrmCons3&)> accion) {
        lista_.emplace([this, accion](lookup::Lib_FrmCons3& d) {
            ++visto.veces;
            visto.SQL = d.SQL;
            visto.CampoBusqueda = d.CampoBusqueda;
            visto.FiltroInicial = d.FiltroInicial;
            visto.gConnString = d.gConnString;
            visto.CampoDevuelto = d.CampoDevuelto;
            visto.ValoresDefault = d.ValoresDefault;
            visto.OrdenarPorLwv = d.OrdenarPorLwv;
            visto.CheckBoxes = d.CheckBoxes;
            visto.UsaCantidades = d.UsaCantidades;
            visto.CfgUsaConsultaLIKE = d.CfgUsaConsultaLIKE;
            visto.MuestraStock = d.MuestraStock;
            visto.StkNivel1 = d.StkNivel1;
            visto.CmpsDevueltos = d.CmpsDevueltos;
            visto.caption = d.windowTitle();
            visto.cabecera = d.Titulo(1);
            visto.nuevaOculta = d.CmdNueva()->isHidden();
            visto.ancho = d.width();
            for (int i = 1; i <= d.CantidadFilas(); ++i) {
                visto.filas << d.Celda(i, 1).trimmed();
                visto.marcas << d.Marcada(i);
            }
            if (accion) accion(d);
        });
    }
    // The tree dialog's showing is `guion`.
    void AlMostrarArbol(std::function<void(lookup::Lib_FrmCons3Tree&)> guion) { arbol_.emplace(std::move(guion)); }
    // The row whose first column is `texto` (from 1), 0 when none.
    static int Fila(lookup::Lib_FrmCons3& d, const QString& texto) {
        for (int i = 1; i <= d.CantidadFilas(); ++i)
            if (d.Celda(i, 1).trimmed() == texto) return i;
        return 0;
    }
    Visto visto;

private:
    std::optional<ModalGuionado<lookup::Lib_FrmCons3>> lista_;
    std::optional<ModalGuionado<lookup::Lib_FrmCons3Tree>> arbol_;
};

}  // namespace prueba
