#pragma once
// A demo folder with the database object open and a small lookup table made
// by the test, and a list lookup dialog shown offscreen over it.
#include "audit/apoyo_demo.h"
#include "lookup/lib_frm_cons3.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeView>
#include <memory>

namespace prueba {

class ConsultaConDemo : public AuditConDemo {
protected:
    void SetUp() override {
        AuditConDemo::SetUp();
        for (const char* s : {
                 "CREATE TABLE T_CONS (CODIGO VARCHAR(10) COLLATE SQLSRV, NOMBRE VARCHAR(100) COLLATE SQLSRV, "
                 "FECHA DATETIME COLLATE SQLFECHA, IMPORTE NUMERIC(12,2))",
                 "INSERT INTO T_CONS VALUES ('A01', 'O''Brien', '2024-03-01 00:00:00', 10)",
                 "INSERT INTO T_CONS VALUES ('B02', '100% puro', '2024-01-15 00:00:00', 20)",
                 "INSERT INTO T_CONS VALUES ('C03', 'a_b', '2024-05-20 00:00:00', 30)",
                 "INSERT INTO T_CONS VALUES ('D04', 'x]y', '2023-12-31 00:00:00', 40)",
                 "INSERT INTO T_CONS VALUES ('E05', 'ABeto Cd', '2024-02-02 00:00:00', 50)",
                 "INSERT INTO T_CONS VALUES ('F06', 'abeja', NULL, NULL)",
             }) {
            qint64 n = 0;
            db::gDB().EjecutaConsultaSQL(QString::fromLatin1(s), &n);
        }
        ASSERT_EQ(Columna(QStringLiteral("SELECT COUNT(*) FROM T_CONS")), QStringList{QStringLiteral("6")});
    }
    void TearDown() override {
        dialogo_.reset();
        AuditConDemo::TearDown();
    }
    // A fresh dialog over `sql`, loaded and shown offscreen.
    lookup::Lib_FrmCons3& Abrir(const QString& sql, const std::function<void(lookup::Lib_FrmCons3&)>& preparar = {}) {
        dialogo_ = std::make_unique<lookup::Lib_FrmCons3>();
        dialogo_->SQL = sql;
        if (preparar) preparar(*dialogo_);
        dialogo_->Cargar();
        dialogo_->show();
        QApplication::setActiveWindow(dialogo_.get());
        QApplication::processEvents();
        return *dialogo_;
    }
    lookup::Lib_FrmCons3& d() { return *dialogo_; }
    // The first column of every row, in the list's order.
    QStringList Primeros() {
        QStringList r;
        for (int i = 1; i <= d().CantidadFilas(); ++i) r << d().Celda(i, 1);
        return r;
    }
    // A key pressed and released on `w`, which takes the focus first.
    static void Tecla(QWidget* w, int k, Qt::KeyboardModifiers m = Qt::NoModifier, const QString& texto = {}) {
        w->setFocus();
        QKeyEvent p(QEvent::KeyPress, k, m, texto);
        QApplication::sendEvent(w, &p);
        QKeyEvent r(QEvent::KeyRelease, k, m, texto);
        QApplication::sendEvent(w, &r);
    }
    // Letters typed one by one.
    static void Teclear(QWidget* w, const QString& texto) {
        for (QChar c : texto) Tecla(w, c.toUpper().unicode(), Qt::NoModifier, QString(c));
    }
    static void Clic(QPushButton* b) { b->click(); }

    std::unique_ptr<lookup::Lib_FrmCons3> dialogo_;
};

}  // namespace prueba
