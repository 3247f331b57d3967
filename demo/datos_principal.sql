-- Fixed rows of the demo main database: settings, masters and lookup tables.
-- Users, saved views, vouchers, the audit rows and the logs are written by the
-- generator (they hold encoded passwords, dates and the workstation's name).
-- Statements are separated by lines holding only ";".

-- Settings read at start-up, by the company data and by the printing code
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, VALORAUX, GRUPO, POLITICANEGOCIO) VALUES
('MostrarStockenConsultas', 'SI', NULL, 'GENERAL', 0),
('TituloClientes', 'Clientes', NULL, 'GENERAL', 0),
('TituloProveedores', 'Proveedores', NULL, 'GENERAL', 0),
('EXIGECLAVECONSULTALIKEARTICULOS', 'NO', NULL, 'GENERAL', 0),
('UsaConsultaLike', 'SI', NULL, 'GENERAL', 0),
('CantidadDecimales', '2', NULL, 'GENERAL', 0),
('SS_CONFIDENCIALIDAD', 'NO', NULL, 'SEGURIDAD', 0),
('CantidadDecimalesVentas', '2', NULL, 'VENTAS', 0),
('UsaMultilesMonedas', 'SI', NULL, 'GENERAL', 0),
('UsaFacturaProforma', 'SI', NULL, 'VENTAS', 0),
('USACCOSTO', 'NO', NULL, 'CONTABLE', 0),
('USA_STK_STOCK_UDKG', 'NO', NULL, 'STOCK', 0),
('UNIDADDEMEDIDA_M3', 'M3', NULL, 'STOCK', 0),
('UNIDADDEMEDIDA_BL', 'BL', NULL, 'STOCK', 0),
('UNIDADDEMEDIDA_KG', 'KG', NULL, 'STOCK', 0),
('RazonSocialPorUneg', 'SI', NULL, 'GENERAL', 0),
('VALIDACODIGOBARRA', 'NO', NULL, 'STOCK', 0),
('CFondo', '16777215', NULL, 'GENERAL', 0),
('CLetra', '0', NULL, 'GENERAL', 0),
('ModuloOrdenDeTrabajo', 'SI', NULL, 'GENERAL', 0),
('V_ModificaCPrecio', 'NO', NULL, 'VENTAS', 0),
('C_ModificaCPrecio', 'NO', NULL, 'COMPRAS', 0),
('MADERERA', 'NO', NULL, 'GENERAL', 0),
('MAD_TIRAS', 'TIRAS', NULL, 'STOCK', 0),
('MAD_P2', 'P2', NULL, 'STOCK', 0),
('MAD_ML', 'ML', NULL, 'STOCK', 0),
('MAD_M2', 'M2', NULL, 'STOCK', 0),
('MAD_HOJAS', 'HOJAS', NULL, 'STOCK', 0),
('MAD_ML_P2', '0.3048', NULL, 'STOCK', 0),
('MAD_M2_P2', '10.7639', NULL, 'STOCK', 0),
('MAD_ML_M2', '1', NULL, 'STOCK', 0),
('CuentaCtroDist', '', NULL, 'CONTABLE', 0),
('MaxDto', '15', NULL, 'VENTAS', 0),
('MaxDtoProforma', '10', NULL, 'VENTAS', 0),
('PideClave_StockNeg', 'NO', NULL, 'STOCK', 0),
('PideClave_MarkUpBase', 'NO', NULL, 'VENTAS', 0),
('PideClave_LimiteCredito', 'SI', NULL, 'VENTAS', 0),
('SS_BloqueoActivo', 'NO', NULL, 'SEGURIDAD', 0),
('UTILIZARFECHADIA', 'NO', NULL, 'GENERAL', 0),
('AsignacionAutomaticaDeLoteING', 'NO', NULL, 'STOCK', 0),
('AsignacionAutomaticaDeLoteINGOP', 'NO', NULL, 'STOCK', 0),
('CONDIVAEMPRESA', '1', NULL, 'EMPRESA', 0),
('Top_Default', '1000', NULL, 'GENERAL', 0),
('THEME', '1', NULL, 'GENERAL', 0),
('NOMBRE', 'Distribuidora O''Higgins S.A.', NULL, 'EMPRESA', 0),
('CUIT', '30712345679', NULL, 'EMPRESA', 0),
('INICIOACTIVIDADES', '01/03/2010', NULL, 'EMPRESA', 0),
('NROINGRESOSBRUTOS', '901-123456-7', NULL, 'EMPRESA', 0),
('CALLE', 'Av. San Martín', NULL, 'EMPRESA', 0),
('NUMERO', '1234', NULL, 'EMPRESA', 0),
('PISO', '2', NULL, 'EMPRESA', 0),
('Departamento', 'B', NULL, 'EMPRESA', 0),
('LOCALIDAD', 'Rosario', NULL, 'EMPRESA', 0),
('CPOSTAL', '2000', NULL, 'EMPRESA', 0),
('TELEFONO', ' 0341-4567890 ', NULL, 'EMPRESA', 0),
('INICIO_ACTIVIDADES_UN_1', '01/03/2010', NULL, 'EMPRESA', 0),
('INGRESOS_BRUTOS_UN_1', '901-123456-7', NULL, 'EMPRESA', 0),
('CONDICIONIVA_UN_1', '1', NULL, 'EMPRESA', 0),
('DOMICILIO_UN_1', 'Av. San Martín 1234 2 B', NULL, 'EMPRESA', 0),
('INICIO_ACTIVIDADES_UN_2', '15/06/2018', NULL, 'EMPRESA', 0),
('INGRESOS_BRUTOS_UN_2', '921-654321-0', NULL, 'EMPRESA', 0),
('CONDICIONIVA_UN_2', '1', NULL, 'EMPRESA', 0),
('DOMICILIO_UN_2', 'Bv. Oroño 850', NULL, 'EMPRESA', 0),
('FormaDePago_UN_1', '', 'Contado - Transferencia bancaria - Tarjetas de crédito y débito', 'VENTAS', 0),
('FormaDePago_UN_2', '', 'Cuenta corriente 30 días', 'VENTAS', 0),
('TopConsArt', '1000', NULL, 'STOCK', 0),
('Stk_Nivel1', 'Depósito Central', NULL, 'STOCK', 0),
('Stk_Nivel2', 'Depósito Norte', NULL, 'STOCK', 0),
('Stk_Nivel3', 'Salón de ventas', NULL, 'STOCK', 0),
('Stk_Nivel4', 'Tránsito', NULL, 'STOCK', 0),
('NOM_PCLASE1', 'Lista General', NULL, 'VENTAS', 0),
('NOM_PCLASE2', 'Mayorista', NULL, 'VENTAS', 0),
('NOM_PCLASE3', 'Distribuidor', NULL, 'VENTAS', 0),
('NOM_PCLASE4', 'Gremio', NULL, 'VENTAS', 0),
('NOM_PCLASE5', 'Promoción', NULL, 'VENTAS', 0),
('NOM_PCLASE6', 'Empleados', NULL, 'VENTAS', 0),
('NOM_PCLASE7', 'Exportación', NULL, 'VENTAS', 0),
('NOM_PCLASE8', 'Costo', NULL, 'VENTAS', 0),
('CobranzasItems', '8', NULL, 'VENTAS', 0),
('copias_efactura', '2', NULL, 'VENTAS', 0),
('ImpresionPagosConSubReporte', 'NO', NULL, 'VENTAS', 0),
('FechaInicioeFacQR', '01/03/2021', NULL, 'VENTAS', 0),
('NPS_IMPRESION_COCINA', 'COCINA|Comandera cocina', '1,2|1', 'TPV', 0),
('NPS_IMPRESION_BARRA', 'BARRA|Comandera barra', '3|1,2', 'TPV', 0),
('NoMostrarImportesEnOT', 'NO', NULL, 'VENTAS', 0),
('PrintLogo_FC_NC_ND', 'SI', NULL, 'VENTAS', 0),
('PrintLogo_Proforma', 'NO', NULL, 'VENTAS', 0),
('PrintLogo_Otros', 'NO', NULL, 'VENTAS', 0),
('FORMULARIOS_LOGO_IZQUIERDA', 'SI', NULL, 'VENTAS', 0),
('RETAIL', 'SI', NULL, 'VENTAS', 0),
('RutaImagenes', 'imagenes', NULL, 'GENERAL', 0),
('IgnoraImportesCeroEnOC', 'NO', NULL, 'COMPRAS', 0),
('SeparadorHora', ':', NULL, 'GENERAL', 0),
('RobaIvaProforma', 'NO', NULL, 'VENTAS', 0),
('IncluirCuitLibrador', 'SI', NULL, 'TESORERIA', 0),
('CTA_RET_OTRA_1.1.04.04', 'SU', NULL, 'TESORERIA', 0),
('CuentaDesCuentosOtorgados', '5.1.01.01', NULL, 'CONTABLE', 0),
('CuentaDesCuentosObtenidos', '4.2.01.01', NULL, 'CONTABLE', 0)
;

-- Voucher types (right-aligned to four characters)
INSERT INTO TA_COMPROBANTES (CODIGO, DESCRIPCION, SISTEMA, LETRAS) VALUES
('  FC', 'Factura', 'VENTAS', 'A,B'),
('  NC', 'Nota de Crédito', 'VENTAS', 'A,B'),
('  ND', 'Nota de Débito', 'VENTAS', 'A,B'),
('  FP', 'Factura Proforma', 'VENTAS', 'X'),
('  NP', 'Nota de Pedido', 'VENTAS', 'X'),
('  OT', 'Orden de Trabajo', 'VENTAS', 'X'),
('  RM', 'Remito', 'STOCK', 'R'),
('CBCT', 'Recibo de Cobranza', 'CAJA', 'X'),
('CBFP', 'Recibo de Proforma', 'CAJA', 'X'),
('  CB', 'Cobranza', 'CAJA', 'X'),
(' OPG', 'Orden de Pago', 'CAJA', 'X'),
('  PG', 'Pago', 'CAJA', 'X'),
('  AS', 'Asiento Contable', 'CONTABLE', 'X'),
('  RN', 'Reintegro', 'CONTABLE', 'X'),
('  OC', 'Orden de Compra', 'COMPRAS', 'X'),
('  FK', 'Factura de Compra', 'COMPRAS', 'A,B,C')
;
INSERT INTO TA_CONDIVA (Codigo, DESCRIPCION) VALUES
('1', 'Responsable Inscripto'), ('4', 'Exento'), ('5', 'Consumidor Final'), ('6', 'Responsable Monotributo')
;
INSERT INTO ta_monedas (Codigo, Descripcion, Simbolo, CodigoAfip) VALUES
('   1', 'Pesos', '$', 'PES'), ('   2', 'Dólares estadounidenses', 'U$S', 'DOL'), ('   3', 'Euros', '€', '060')
;

-- Business units (the third one has no tax number: the company's data serves it) and tills
INSERT INTO TA_UNIDADNEGOCIO (codigo, Descripcion, razon_social, Cuit, PDV, usaefc, ruta_reporte) VALUES
('   1', 'Casa Central', 'Distribuidora O''Higgins S.A.', '30712345679', '0001', 1, ''),
('   2', 'Sucursal Norte', 'O''Higgins Norte S.R.L.', '30798765432', '0002', 0, 'reportes/norte'),
('   3', 'Depósito Sur', 'Depósito Sur', '', '   3', 0, NULL)
;
INSERT INTO V_TA_Cajas (IdCajas, Descripcion, CUENTA) VALUES
('   1', 'CAJA 1', '1.1.01.01'), ('   2', 'CAJA 2', '1.1.01.01'), ('   3', 'CAJA MOSTRADOR', '1.1.01.03')
;

-- Menu entries and the tasks of the users
INSERT INTO TA_MENU (Clave, Proceso, Nombre) VALUES
('0101', 'FACTURACION', 'Facturación'),
('0102', 'PEDIDOS', 'Notas de pedido'),
('0201', 'RECIBOS', 'Cobranzas'),
('0202', 'PAGOS', 'Órdenes de pago'),
('0301', 'STOCK', 'Movimientos de stock'),
('0401', 'CONTABILIDAD', 'Asientos contables'),
('0901', 'VQAUDITORIA', 'Informe de Auditoría'),
('0902', 'CONFIGURACION', 'Parámetros del sistema')
;
INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES
('ADMINISTRADOR', '0101'), ('ADMINISTRADOR', '0201'), ('ADMINISTRADOR', '0401'), ('ADMINISTRADOR', '0901'), ('ADMINISTRADOR', '0902'),
('ANA', '0101'), ('ANA', '0102'), ('ANA', '0901'),
('O''BRIEN', '0201'), ('O''BRIEN', '0202'), ('O''BRIEN', '0901'),
('CARLOS', '0301'),
('MARTA', '0101'), ('MARTA', '0401')
;

-- Accounts; the inactive one is left out of the security view
INSERT INTO MA_CUENTAS (CODIGO, CodigoOpcional, DESCRIPCION, MedioDePago, TipoVista, ACTIVA, Imputable) VALUES
('1.1.01.01', '110101', 'Caja', 'EF', NULL, 1, 1),
('1.1.01.02', '110102', 'Valores a depositar', 'CH', NULL, 1, 1),
('1.1.01.03', '110103', 'Caja mostrador', 'EF', NULL, 1, 1),
('1.1.01.05', '110105', 'Tarjetas a cobrar', 'TJ', NULL, 1, 1),
('1.1.01.06', '110106', 'Mercado Pago', 'DB', NULL, 1, 1),
('1.1.02.01', '110201', 'Banco Nación cuenta corriente', 'DC', 'BC', 1, 1),
('1.1.02.02', '110202', 'Banco Galicia cuenta corriente', 'DC', 'BC', 0, 1),
('1.1.03.01', '110301', 'Deudores por ventas', NULL, NULL, 1, 1),
('1.1.04.01', '110401', 'Retenciones de IVA sufridas', 'RI', NULL, 1, 1),
('1.1.04.02', '110402', 'Retenciones de Ingresos Brutos sufridas', 'RB', NULL, 1, 1),
('1.1.04.03', '110403', 'Retenciones de Ganancias sufridas', 'RG', NULL, 1, 1),
('1.1.04.04', '110404', 'Retenciones SUSS sufridas', 'RO', NULL, 1, 1),
('2.1.01.01', '210101', 'Proveedores', NULL, NULL, 1, 1),
('2.1.03.01', '210301', 'IVA Débito Fiscal', NULL, NULL, 1, 1),
('2.1.03.02', '210302', 'IVA Crédito Fiscal', NULL, NULL, 1, 1),
('4.1.01.01', '410101', 'Ventas', NULL, NULL, 1, 1),
('4.2.01.01', '420101', 'Descuentos obtenidos', NULL, NULL, 1, 1),
('5.1.01.01', '510101', 'Descuentos otorgados', NULL, NULL, 1, 1),
('5.2.01.01', '520101', 'Gastos bancarios', NULL, NULL, 1, 1),
('5.2.01.02', '520102', 'Sueldos y jornales', NULL, NULL, 1, 1)
;
INSERT INTO MA_CUENTAS_USUARIOS (Cuenta, GrupoUser) VALUES
('1.1.01.01', 'VENTAS'), ('1.1.01.05', 'VENTAS'), ('1.1.03.01', 'VENTAS'), ('4.1.01.01', 'VENTAS'),
('1.1.01.01', 'TESORERIA'), ('1.1.01.02', 'TESORERIA'), ('1.1.02.01', 'TESORERIA'), ('2.1.01.01', 'TESORERIA')
;
INSERT INTO MA_CUENTAS_SALDOS (Cuenta, PERIODO, Saldo) VALUES
('1.1.01.01', 2024, 1250000.50), ('1.1.02.01', 2024, 8450000.00)
;
INSERT INTO TA_CUENTASIVA (CB_RETIVA, CB_RETIB, CB_RETGAN, CB_DESCUENTO, PG_RETIVA, PG_RETIB, PG_RETGAN, PG_DESCUENTO,
  CFI_RETPERC, CFI_RETIBTOS, CFI_RETIGAN) VALUES
('1.1.04.01', '1.1.04.02', '1.1.04.03', '5.1.01.01', '2.1.03.02', '1.1.04.02', '1.1.04.03', '4.2.01.01',
 '1.1.04.01', '1.1.04.02', '1.1.04.03')
;
INSERT INTO AC_CUENTASDIARIO (CUENTA, FECHA, DEBE, HABER) VALUES
('1.1.01.01', '2025-01-02 00:00:00', 150000.00, 0), ('4.1.01.01', '2025-01-02 00:00:00', 0, 150000.00)
;
INSERT INTO AC_CUENTASDIARIO_CCOSTO (CUENTA, CCOSTO, FECHA, DEBE, HABER) VALUES
('5.2.01.02', 'ADM', '2025-01-31 00:00:00', 850000.00, 0)
;
INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('ADM', 'Administración'), ('VTA', 'Ventas'), ('LOG', 'Logística')
;
INSERT INTO V_TA_BANCOS (IDBANCO, DESCRIPCION) VALUES
('   1', 'Banco de la Nación Argentina'), ('   7', 'Banco de Galicia y Buenos Aires'), ('  11', 'Banco Santander Argentina'),
('  72', 'Banco Macro')
;

-- Stock masters
INSERT INTO TA_Deposito (IdDeposito, Descripcion, Unidad) VALUES
('   1', 'Depósito Central', '   1'), ('   2', 'Depósito Norte', '   2'), ('   3', 'Salón de ventas', '   1')
;
INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES
('01', 'Alimentos'), ('0101', 'Almacén'), ('010101', 'Aceites'), ('010102', 'Harinas y fideos'), ('0102', 'Frescos'),
('010201', 'Fiambres y quesos'), ('02', 'Bebidas'), ('0201', 'Sin alcohol'), ('0202', 'Con alcohol'), ('03', 'Limpieza')
;
INSERT INTO TA_Rubros (IDRubro, DESCRIPCION) VALUES
('   1', 'Cocina'), ('   2', 'Parrilla'), ('   3', 'Barra'), ('   4', 'Almacén')
;
INSERT INTO V_TA_Unidad (IdUnidad, Descripcion) VALUES
('  UN', 'Unidad'), ('  KG', 'Kilogramo'), ('  LT', 'Litro'), ('  CJ', 'Caja'), ('  HS', 'Hora')
;
INSERT INTO MA_ARTICULOS (IDARTICULO, DESCRIPCION, SUSPENDIDO, Pesable, talledefault, idrubro, IdFamilia, IdUnidad, alicIva,
  CodigoArtProveedor, PUNTOPEDIDO, Stock, PRECIO1, PRECIO2, PRECIO3, PRECIO4, PRECIO5, PRECIO6, PRECIO7, PRECIO8) VALUES
('0001', 'Aceite de girasol 1,5 l', 0, 0, '', '   4', '010101', '  UN', 21, 'PR-ACE-15', 24, 180, 2850, 2600, 2500, 2450, 2400, 2300, 3100, 1900),
('0002', 'Harina 000 1 kg', 0, 0, '', '   4', '010102', '  UN', 10.5, 'PR-HAR-1', 50, 420, 980, 900, 870, 850, 820, 800, 1100, 610),
('0003', 'Fideos tallarín 500 g', 0, 0, '', '   4', '010102', '  UN', 10.5, 'PR-FID-500', 40, 300, 1250, 1150, 1100, 1080, 1050, 1000, 1400, 780),
('0004', 'Queso cremoso por kg', 0, 1, 'C', '   1', '010201', '  KG', 10.5, 'PR-QCR', 10, 35.5, 8900, 8400, 8200, 8000, 7900, 7700, 9900, 5600),
('0005', 'Jamón cocido por kg', 0, 1, 'C', '   1', '010201', '  KG', 10.5, 'PR-JAM', 8, 22.75, 11900, 11200, 10900, 10700, 10500, 10200, 13200, 7400),
('0006', 'Agua mineral 500 ml', 0, 0, 'B', '   3', '0201', '  UN', 21, 'PR-AGU-05', 48, 600, 700, 650, 630, 620, 600, 580, 800, 390),
('0007', 'Gaseosa cola 2,25 l', 0, 0, 'B', '   3', '0201', '  UN', 21, 'PR-GAS-225', 36, 240, 2950, 2750, 2700, 2650, 2600, 2500, 3300, 1850),
('0008', 'Cerveza rubia lata 473 ml', 0, 0, 'B', '   3', '0202', '  UN', 21, 'PR-CER-473', 48, 520, 1650, 1550, 1500, 1480, 1450, 1400, 1850, 990),
('0009', 'Vino tinto malbec 750 ml', 0, 0, 'B', '   3', '0202', '  UN', 21, 'PR-VIN-750', 24, 144, 6200, 5800, 5650, 5500, 5400, 5200, 6900, 3900),
('0010', 'Milanesa napolitana', 0, 0, 'C', '   1', '0102', '  UN', 10.5, '', 0, 0, 9800, 9800, 9800, 9800, 9800, 9800, 9800, 4100),
('0011', 'Bife de chorizo', 0, 0, 'C', '   2', '0102', '  UN', 10.5, '', 0, 0, 14500, 14500, 14500, 14500, 14500, 14500, 14500, 6900),
('0012', 'Ensalada mixta', 0, 0, 'C', '   1', '0102', '  UN', 10.5, '', 0, 0, 4200, 4200, 4200, 4200, 4200, 4200, 4200, 1500),
('0013', 'Café con leche', 0, 0, 'CB', '   3', '0201', '  UN', 21, '', 0, 0, 2300, 2300, 2300, 2300, 2300, 2300, 2300, 700),
('0014', 'Lavandina 1 l', 0, 0, '', '   4', '03', '  UN', 21, 'PR-LAV-1', 30, 210, 890, 820, 800, 790, 770, 750, 990, 520),
('0015', 'Detergente 750 ml', 0, 0, '', '   4', '03', '  UN', 21, 'PR-DET-750', 30, 160, 1490, 1390, 1350, 1330, 1300, 1260, 1650, 880),
('0016', 'Yerba mate 1 kg', 0, 0, '', '   4', '0101', '  UN', 21, 'PR-YER-1', 30, 260, 4350, 4050, 3950, 3900, 3800, 3700, 4800, 2700),
('0017', 'Azúcar 1 kg', 0, 0, '', '   4', '0101', '  UN', 21, 'PR-AZU-1', 40, 380, 1150, 1070, 1040, 1020, 1000, 970, 1280, 690),
('0018', 'Servicio técnico por hora', 0, 0, '', '   4', '03', '  HS', 21, '', 0, 0, 18000, 18000, 18000, 18000, 18000, 18000, 18000, 0),
('0019', 'Arroz largo fino 1 kg (discontinuado)', 1, 0, '', '   4', '010102', '  UN', 10.5, 'PR-ARR-1', 0, 0, 1350, 1250, 1200, 1180, 1150, 1100, 1500, 820),
('0020', 'Dulce de leche 400 g', 0, 0, '', '   4', '0101', '  UN', 21, 'PR-DDL-400', 20, 96, 2100, 1950, 1900, 1870, 1830, 1780, 2350, 1300)
;
INSERT INTO stk_despachos (NroLote, ControladoPor, Descripcion) VALUES
('L2024-001', '1', 'Despacho 24001IC04000123A'), ('L2024-002', '1', 'Despacho 24001IC04000456B'), ('L2025-010', '2', 'Despacho 25001IC04000789C')
;

-- Customers, suppliers, contacts, sellers, technicians
INSERT INTO MA_CLIENTES (CODIGO, RAZON_SOCIAL, CONTACTO, CUIT, CondicionIva, DOMICILIO, LOCALIDAD, Codigo_sucursal, Dada_De_Baja) VALUES
('000001', 'Almacén Don José', 'José Pérez', '20123456789', '6', 'Córdoba 1550', 'Rosario', '1', 0),
('000002', 'Supermercados del Litoral S.A.', 'Laura Gómez', '30701234561', '1', 'Pellegrini 2100', 'Rosario', '1', 0),
('000003', 'Restaurante La Estancia', 'Martín Ruiz', '30709876542', '1', 'Oroño 455', 'Rosario', '2', 0),
('000004', 'Kiosco El Trébol', 'Ana López', '27234567893', '6', 'Mendoza 3320', 'Funes', '1', 0),
('000005', 'Consumidor Final', '', '0', '5', '', '', '1', 0),
('000006', 'Hotel Río Paraná S.R.L.', 'Ricardo Sosa', '30711122233', '1', 'Av. Belgrano 900', 'Rosario', '1', 0),
('000007', 'Club Atlético Unión', 'Graciela Ortiz', '30544433325', '4', 'Bv. Avellaneda 1200', 'Rosario', '2', 0),
('000008', 'Distribuidora D''Angelo', 'Pablo D''Angelo', '20345678901', '1', 'San Lorenzo 700', 'Granadero Baigorria', '1', 1)
;
INSERT INTO MA_PROVEEDORES (CODIGO, RAZON_SOCIAL, CUIT, DOMICILIO, Dada_De_Baja) VALUES
('P00001', 'Molinos Santa Fe S.A.', '30500011112', 'Ruta 34 km 5', 0),
('P00002', 'Bebidas del Sur S.A.', '30600022223', 'Av. Circunvalación 3500', 0),
('P00003', 'Frigorífico Pampa S.A.', '30700033334', 'Parque Industrial Lote 7', 0),
('P00004', 'Limpiatodo S.R.L.', '30800044445', 'Alem 1500', 0)
;
INSERT INTO MA_CONTACTOS (Codigo, Razon_Social, Nombre_y_Apellido, Domicilio, Localidad, Telefono) VALUES
('C001', 'Supermercados del Litoral S.A.', 'Laura Gómez', 'Pellegrini 2100', 'Rosario', '0341-4401122'),
('C002', 'Restaurante La Estancia', 'Martín Ruiz', 'Oroño 455', 'Rosario', '0341-4253344'),
('C003', 'Hotel Río Paraná S.R.L.', 'Ricardo Sosa', 'Av. Belgrano 900', 'Rosario', '0341-4215566')
;
INSERT INTO V_TA_VENDEDORES (IdVendedor, NOMBRE) VALUES ('   1', 'Ana Fernández'), ('   2', 'Jorge Medina'), ('   3', 'Lucía Benítez')
;
INSERT INTO V_TA_TECNICOS (IDTECNICO, NOMBRE) VALUES ('   1', 'Diego Ramírez'), ('   2', 'Sergio Molina')
;
INSERT INTO V_MA_MANTENIMIENTOS (CODIGO, DESCRIPCION) VALUES ('M01', 'Mantenimiento preventivo'), ('M02', 'Reparación de equipo')
;
INSERT INTO V_TA_Tareas (IdTarea, Descripcion) VALUES
('T01', 'Instalación'), ('T02', 'Reparación'), ('T03', 'Visita técnica'), ('T04', 'Capacitación')
;
INSERT INTO V_TA_STATUS (CodigoEstado, Descripcion, Tipo) VALUES
('PEN', 'Pendiente', 'NP'), ('PRE', 'En preparación', 'NP'), ('ENT', 'Entregado', 'NP'), ('ANU', 'Anulado', 'NP')
;
INSERT INTO ta_codigospostales (cp, LOCALIDAD) VALUES
('2000', 'Rosario'), ('2132', 'Funes'), ('2152', 'Granadero Baigorria'), ('3000', 'Santa Fe'), ('5000', 'Córdoba')
;
INSERT INTO MA_POSICIONES (IDPOSICION, DESCRIPCION) VALUES ('A', 'Pasillo A'), ('A01', 'Pasillo A estante 1'), ('B', 'Pasillo B')
;

-- Lookup tables of the generic launcher
INSERT INTO V_TA_PERCEPCION (IDPERCEPCION, DESCRIPCION) VALUES ('   1', 'Percepción IVA'), ('   2', 'Percepción Ingresos Brutos')
;
INSERT INTO V_TA_RETENCIONES (IDRETENCION, DESCRIPCION) VALUES ('   1', 'Retención Ganancias'), ('   2', 'Retención IVA')
;
INSERT INTO V_ta_PoliticaPrecios (codigo, DESCRIPCION) VALUES ('   1', 'Precio de lista'), ('   2', 'Lista menos 10 %')
;
INSERT INTO V_TA_CATEGORIAARTICULO (idcategoria, DESCRIPCION) VALUES ('   1', 'Reventa'), ('   2', 'Elaboración propia')
;
INSERT INTO V_TA_MotivoVta (IDMotivoVta, DESCRIPCION) VALUES ('   1', 'Venta normal'), ('   2', 'Devolución')
;
INSERT INTO V_TA_MotivoCpra (IDMotivoCpra, DESCRIPCION) VALUES ('   1', 'Reposición'), ('   2', 'Compra especial')
;
INSERT INTO V_TA_CPRA_VTA (IDCOND_CPRA_VTA, DESCRIPCION) VALUES ('   1', 'Contado'), ('   2', 'Cuenta corriente 30 días')
;
INSERT INTO V_TA_CATEGORIA (IDCATEGORIA, DESCRIPCION) VALUES ('   1', 'Minorista'), ('   2', 'Mayorista')
;
INSERT INTO V_TA_DESTINO (IDDESTINO, DESCRIPCION) VALUES ('   1', 'Mercado interno'), ('   2', 'Exportación')
;
INSERT INTO V_TA_ORIGEN (IDORIGEN, DESCRIPCION) VALUES ('   1', 'Nacional'), ('   2', 'Importado')
;
INSERT INTO TA_Categoria (IDCategoria, DESCRIPCION) VALUES ('   1', 'General')
;
INSERT INTO TA_MotivoStock (IDMotivoStock, DESCRIPCION) VALUES ('   1', 'Ajuste de inventario'), ('   2', 'Rotura')
;
INSERT INTO TA_TipoArticulo (IDTIPO, DESCRIPCION) VALUES ('   1', 'Producto'), ('   2', 'Servicio')
;
INSERT INTO P_TA_NIVELESTUDIO (IDNIVELESTUDIO, Descripcion) VALUES ('   1', 'Secundario completo'), ('   2', 'Universitario')
;
INSERT INTO P_TA_Grupos (IDGrupo, Descripcion) VALUES ('   1', 'Administración'), ('   2', 'Depósito')
;
INSERT INTO P_TA_Areas (IDAreas, Descripcion) VALUES ('   1', 'Ventas'), ('   2', 'Logística')
;
INSERT INTO P_TA_EstadoCivil (IDEstadoCivil, Descripcion) VALUES ('   1', 'Soltero/a'), ('   2', 'Casado/a')
;
INSERT INTO P_TA_CONOCIMIENTOS (IDCONOCIMIENTO, Descripcion) VALUES ('   1', 'Planilla de cálculo'), ('   2', 'Facturación electrónica'),
('   3', 'Manejo de autoelevador')
;
INSERT INTO P_TA_Categorizacion (IDCategorizacion, Descripcion) VALUES ('   1', 'Administrativo A'), ('   2', 'Vendedor B'),
('   3', 'Maestranza')
;
INSERT INTO P_TA_CentroMedico (IDCentroMedico, Descripcion) VALUES ('   1', 'Clínica San Martín'), ('   2', 'Sanatorio del Sur')
;
INSERT INTO P_TA_FormasDePago (IDFormasDePago, Descripcion) VALUES ('   1', 'Depósito en cuenta sueldo'), ('   2', 'Cheque'),
('   3', 'Efectivo')
;
INSERT INTO P_TA_ZONARESIDENCIA (IDZONARESIDENCIA, Descripcion) VALUES ('   1', 'Centro'), ('   2', 'Zona norte'),
('   3', 'Zona sur')
;
INSERT INTO P_TA_ObraSocial (IDObraSocial, Descripcion) VALUES ('   1', 'OSECAC'), ('   2', 'Obra social de camioneros')
;
INSERT INTO P_TA_MotivoEgreso (IDMotivoEgreso, Descripcion) VALUES ('   1', 'Renuncia'), ('   2', 'Fin de contrato'),
('   3', 'Jubilación')
;
INSERT INTO P_TA_EstadoBusqueda (IDEstadoBusqueda, Descripcion) VALUES ('   1', 'Abierta'), ('   2', 'En entrevistas'),
('   3', 'Cerrada')
;
INSERT INTO P_TA_IDIOMAS (IDIDIOMA, Descripcion) VALUES ('   1', 'Inglés'), ('   2', 'Portugués'), ('   3', 'Italiano')
;
INSERT INTO P_TA_TITULOs (IDTITULO, Descripcion) VALUES ('   1', 'Contador público'), ('   2', 'Técnico en administración')
;
INSERT INTO P_TA_ESTADOPOSTULANTE (IDESTADOPOSTULANTE, Descripcion) VALUES ('   1', 'Preseleccionado'), ('   2', 'Descartado'),
('   3', 'Contratado')
;
INSERT INTO P_TA_Parentesco (IDParentesco, Descripcion) VALUES ('   1', 'Cónyuge'), ('   2', 'Hijo/a'), ('   3', 'Padre/Madre')
;
INSERT INTO P_MA_Empresas (IDEmpresa, NombreEmpresa) VALUES ('   1', 'Distribuidora O''Higgins S.A.')
;
INSERT INTO P_SINDICATOS (IdSindicato, Descripcion) VALUES ('   1', 'Empleados de Comercio')
;
INSERT INTO P_TA_Funciones (IDFunciones, DESCRIPCION) VALUES ('   1', 'Cajero'), ('   2', 'Repositor')
;
INSERT INTO P_MA_Clientes (IDCLIENTE, RAZON_SOCIAL) VALUES ('000002', 'Supermercados del Litoral S.A.')
;
INSERT INTO MA_MODELOS (NOMBRE) VALUES ('Sprinter 415'), ('Hilux 2.8')
;
INSERT INTO MA_CHOFERES (CODIGO, APELLIDO, NOMBRES) VALUES ('CH01', 'Giménez', 'Raúl'), ('CH02', 'Acosta', 'Mirta')
;
INSERT INTO MA_DESTINATARIOS (CODIGO, NOMBRE) VALUES ('D01', 'Depósito Norte'), ('D02', 'Cliente retira')
;
INSERT INTO MA_VEHICULOS (PATENTE, TIPO_VEHICULO, MODELO, TIPO) VALUES ('AB123CD', 'Utilitario', 'Sprinter 415', 'Propio'),
('AC456EF', 'Camioneta', 'Hilux 2.8', 'Propio')
;
INSERT INTO MV_EJERCICIOS (PERIODO, DESCRIPCION) VALUES (2024, 'Ejercicio 2024'), (2025, 'Ejercicio 2025'), (2026, 'Ejercicio 2026')
;

-- Report files and printers per voucher type (the workstation rows are the generator's)
INSERT INTO TA_REPORTES (NOMBRE, Archivo, Archivo2, Archivo3, Archivo4) VALUES
('FC-A', 'FC-A', 'FC-A', 'FC-A', ''),
('FC-B', 'FC-B', 'FC-B', '', ''),
('NC-A', 'NC-A', '', '', ''),
('NC-B', 'NC-B', '', '', ''),
('ND-A', 'ND-A', '', '', ''),
('NP-X', 'NP-X', '', '', ''),
('RM-R', 'RM-R', 'RM-R', '', ''),
('OT-X', 'OT-X', '', '', ''),
('OPG-X', 'LiqOPG', '', '', ''),
('CBCT-X', 'CBCT', '', '', ''),
('COMANDA', 'COMANDA', '', '', '')
;
INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, Impresora, CantCopias, CantLineas, DestinoDefault) VALUES
('  FC', 'A', NULL, 'Facturas|Bandeja 1', 2, 40, 'Pantalla'),
('  FC', 'B', NULL, 'Facturas|Bandeja 1', 1, 40, 'IMPRESORA'),
('  NC', 'A', NULL, 'Facturas', 2, 40, 'IMPRESORA'),
('  NP', 'X', NULL, 'Pedidos', 1, 30, 'Pantalla'),
('  RM', 'R', NULL, 'Remitos', 3, 30, 'PANTALLA'),
('CBCT', 'X', NULL, 'Recibos', 1, 20, 'PANTALLA')
;

-- A quotation request
INSERT INTO V_MV_COTIZAR (IDARTICULO, COT_OBSERVACIONES) VALUES ('0009', 'Cotizar caja de 6 unidades')
;

-- Mutual associations and cattle-lot stock: rows for their lookups
INSERT INTO v_mv_mutuales (DESCRIPCION, DETALLE, FECHAHORA_GRABACION, FECHAHORA_MODIFICACION) VALUES
('Mutual del Personal de Comercio', 'Convenio de descuento por planilla', '2024-02-01 09:00:00', '2024-02-01 09:00:00'),
('Asociación Mutual Ferroviaria', 'Órdenes de compra en cuotas', '2024-03-15 11:30:00', '2024-04-02 16:45:00')
;
INSERT INTO V_MV_TROPA_STOCK (DESCRIPCION, DETALLE) VALUES
('Tropa 101 - novillos', '35 cabezas, campo La Aurora'),
('Tropa 102 - vaquillonas', '22 cabezas, campo El Ombú')
;
