-- Veltrano schema for SQLite (through the SQLite3 ODBC driver).
--
-- SQLite stores whatever it is given, so the checks below make a column
-- refuse what PostgreSQL refuses, and keep what PostgreSQL keeps:
--   texts     at most as many characters as the declared width;
--   flags     BOOLEAN, 0 or 1 (the driver reads the type as a bit);
--   integers  only integers;
--   decimals  only numbers (REAL affinity turns numeric text into a number
--             first, so a text that is not a number is what fails), in
--             the same range as postgresql.sql gives them;
--   dates     only the text 'YYYY-MM-DD' that the driver writes for a bound
--             date, of a day that exists ('+0 days' makes date() roll
--             2026-02-30 over, which it otherwise lets through), so that
--             dates compare as days;
--   times     only 'HH:MM:SS' with optional fraction, as the driver writes a
--             bound time.
-- Keys typed by the administrator are texts; generated keys are
-- AUTOINCREMENT so that a key is never reused after a delete.

CREATE TABLE PERMISOS (
    PerId INTEGER NOT NULL PRIMARY KEY CHECK (typeof(PerId) = 'integer'),
    PerDescripcion VARCHAR(50) CHECK (length(PerDescripcion) <= 50)
);

CREATE TABLE AREAS (
    AreId VARCHAR(4) NOT NULL PRIMARY KEY CHECK (length(AreId) <= 4),
    AreDescripcion VARCHAR(30) CHECK (length(AreDescripcion) <= 30)
);

CREATE TABLE INSTITUTOS (
    InsId VARCHAR(4) NOT NULL PRIMARY KEY CHECK (length(InsId) <= 4),
    InsDescripcion VARCHAR(30) CHECK (length(InsDescripcion) <= 30)
);

CREATE TABLE ACTIVIDADES (
    ActId VARCHAR(4) NOT NULL PRIMARY KEY CHECK (length(ActId) <= 4),
    ActDescripcion VARCHAR(30) CHECK (length(ActDescripcion) <= 30),
    ActEsDocente BOOLEAN CHECK (ActEsDocente IN (0, 1))
);

CREATE TABLE DESTINOS (
    DesId VARCHAR(4) NOT NULL PRIMARY KEY CHECK (length(DesId) <= 4),
    DesDescripcion VARCHAR(30) CHECK (length(DesDescripcion) <= 30)
);

CREATE TABLE TIPOHORAS (
    TipId VARCHAR(4) NOT NULL PRIMARY KEY CHECK (length(TipId) <= 4),
    TipDescripcion VARCHAR(30) CHECK (length(TipDescripcion) <= 30),
    TipPorcentaje REAL CHECK (typeof(TipPorcentaje) IN ('integer', 'real', 'null') AND (TipPorcentaje IS NULL OR abs(TipPorcentaje) < 1e5))
);

CREATE TABLE RUBROS (
    RubId VARCHAR(4) NOT NULL PRIMARY KEY CHECK (length(RubId) <= 4),
    RubDescripcion VARCHAR(30) CHECK (length(RubDescripcion) <= 30)
);

CREATE TABLE MATERIAS (
    MatId VARCHAR(4) NOT NULL PRIMARY KEY CHECK (length(MatId) <= 4),
    MatDescripcion VARCHAR(30) CHECK (length(MatDescripcion) <= 30)
);

CREATE TABLE FUNCIONARIOS (
    FunCedula VARCHAR(12) NOT NULL PRIMARY KEY CHECK (length(FunCedula) <= 12),
    FunNombres VARCHAR(30) CHECK (length(FunNombres) <= 30),
    FunApellidos VARCHAR(30) CHECK (length(FunApellidos) <= 30),
    FunTelefonos VARCHAR(30) CHECK (length(FunTelefonos) <= 30),
    FunDireccion VARCHAR(30) CHECK (length(FunDireccion) <= 30),
    FunFacturador BOOLEAN CHECK (FunFacturador IN (0, 1))
);

CREATE TABLE FUNCIONARIOS_INSTITUTOS (
    FunInsId INTEGER PRIMARY KEY AUTOINCREMENT,
    FunCedula VARCHAR(12) REFERENCES FUNCIONARIOS (FunCedula) CHECK (length(FunCedula) <= 12),
    InsId VARCHAR(4) REFERENCES INSTITUTOS (InsId) CHECK (length(InsId) <= 4),
    AreId VARCHAR(4) REFERENCES AREAS (AreId) CHECK (length(AreId) <= 4),
    FunInsCategoria VARCHAR(30) CHECK (length(FunInsCategoria) <= 30),
    FunInsHoras_Semanales REAL CHECK (typeof(FunInsHoras_Semanales) IN ('integer', 'real', 'null') AND (FunInsHoras_Semanales IS NULL OR abs(FunInsHoras_Semanales) < 1e10)),
    FunInsValor_Hora REAL CHECK (typeof(FunInsValor_Hora) IN ('integer', 'real', 'null') AND (FunInsValor_Hora IS NULL OR abs(FunInsValor_Hora) < 1e10)),
    FunInsMoneda VARCHAR(30) CHECK (length(FunInsMoneda) <= 30),
    FunInsHorarioEntrada TIME CHECK (FunInsHorarioEntrada IS NULL OR time(FunInsHorarioEntrada) IS substr(FunInsHorarioEntrada, 1, 8)),
    FunInsHorarioSalida TIME CHECK (FunInsHorarioSalida IS NULL OR time(FunInsHorarioSalida) IS substr(FunInsHorarioSalida, 1, 8)),
    FunInsInicio DATE CHECK (FunInsInicio IS date(FunInsInicio, '+0 days')),
    FunInsFinal DATE CHECK (FunInsFinal IS date(FunInsFinal, '+0 days')),
    FunInsFinContrato BOOLEAN CHECK (FunInsFinContrato IN (0, 1))
);
CREATE INDEX IX_FUNCIONARIOS_INSTITUTOS_FunCedula ON FUNCIONARIOS_INSTITUTOS (FunCedula);
CREATE INDEX IX_FUNCIONARIOS_INSTITUTOS_AreId ON FUNCIONARIOS_INSTITUTOS (AreId);

CREATE TABLE USUARIOS (
    UsuLogin VARCHAR(12) NOT NULL PRIMARY KEY CHECK (length(UsuLogin) <= 12),
    UsuPassword VARCHAR(128) CHECK (length(UsuPassword) <= 128),
    FunCedula VARCHAR(12) REFERENCES FUNCIONARIOS (FunCedula) CHECK (length(FunCedula) <= 12),
    PerId INTEGER REFERENCES PERMISOS (PerId) CHECK (typeof(PerId) IN ('integer', 'null'))
);
CREATE INDEX IX_USUARIOS_FunCedula ON USUARIOS (FunCedula);

CREATE TABLE AREAS_ACTIVIDADES (
    AreId VARCHAR(4) NOT NULL REFERENCES AREAS (AreId) CHECK (length(AreId) <= 4),
    ActId VARCHAR(4) NOT NULL REFERENCES ACTIVIDADES (ActId) CHECK (length(ActId) <= 4),
    PRIMARY KEY (AreId, ActId)
);

CREATE TABLE RUBROS_MATERIAS (
    RubId VARCHAR(4) NOT NULL REFERENCES RUBROS (RubId) CHECK (length(RubId) <= 4),
    MatId VARCHAR(4) NOT NULL REFERENCES MATERIAS (MatId) CHECK (length(MatId) <= 4),
    PRIMARY KEY (RubId, MatId)
);

CREATE TABLE DOCENTES_RUBROS_MATERIAS (
    ActId VARCHAR(4) NOT NULL REFERENCES ACTIVIDADES (ActId) CHECK (length(ActId) <= 4),
    RubId VARCHAR(4) NOT NULL REFERENCES RUBROS (RubId) CHECK (length(RubId) <= 4),
    MatId VARCHAR(4) NOT NULL REFERENCES MATERIAS (MatId) CHECK (length(MatId) <= 4),
    PRIMARY KEY (ActId, RubId, MatId)
);

-- The month closing copies with INSERT INTO HHORAS (<these 15 columns>)
-- SELECT * FROM HORAS: the order of the columns is part of the contract.
CREATE TABLE HORAS (
    HorId INTEGER PRIMARY KEY AUTOINCREMENT,
    FunCedula VARCHAR(12) REFERENCES FUNCIONARIOS (FunCedula) CHECK (length(FunCedula) <= 12),
    AreId VARCHAR(4) REFERENCES AREAS (AreId) CHECK (length(AreId) <= 4),
    ActId VARCHAR(4) REFERENCES ACTIVIDADES (ActId) CHECK (length(ActId) <= 4),
    DesId VARCHAR(4) REFERENCES DESTINOS (DesId) CHECK (length(DesId) <= 4),
    FunInsId INTEGER REFERENCES FUNCIONARIOS_INSTITUTOS (FunInsId) CHECK (typeof(FunInsId) IN ('integer', 'null')),
    HorFecha DATE CHECK (HorFecha IS date(HorFecha, '+0 days')),
    HorSemana INTEGER CHECK (typeof(HorSemana) IN ('integer', 'null')),
    HorValorHora REAL CHECK (typeof(HorValorHora) IN ('integer', 'real', 'null') AND (HorValorHora IS NULL OR abs(HorValorHora) < 1e10)),
    HorHoras REAL CHECK (typeof(HorHoras) IN ('integer', 'real', 'null') AND (HorHoras IS NULL OR abs(HorHoras) < 1e10)),
    HorCategoria VARCHAR(30) CHECK (length(HorCategoria) <= 30),
    TipId VARCHAR(4) REFERENCES TIPOHORAS (TipId) CHECK (length(TipId) <= 4),
    HorMoneda VARCHAR(30) CHECK (length(HorMoneda) <= 30),
    HorHorarioInicial TIME CHECK (HorHorarioInicial IS NULL OR time(HorHorarioInicial) IS substr(HorHorarioInicial, 1, 8)),
    HorHorarioFinal TIME CHECK (HorHorarioFinal IS NULL OR time(HorHorarioFinal) IS substr(HorHorarioFinal, 1, 8))
);
CREATE INDEX IX_HORAS_FunCedula_HorFecha ON HORAS (FunCedula, HorFecha);
CREATE INDEX IX_HORAS_AreId_HorFecha ON HORAS (AreId, HorFecha);
CREATE INDEX IX_HORAS_FunInsId ON HORAS (FunInsId);

-- An archived row keeps the key it had in HORAS. INT rather than INTEGER:
-- an INTEGER PRIMARY KEY would be SQLite's row id, which invents a key
-- when none is given.
CREATE TABLE HHORAS (
    HorId INT NOT NULL PRIMARY KEY CHECK (typeof(HorId) = 'integer'),
    FunCedula VARCHAR(12) REFERENCES FUNCIONARIOS (FunCedula) CHECK (length(FunCedula) <= 12),
    AreId VARCHAR(4) REFERENCES AREAS (AreId) CHECK (length(AreId) <= 4),
    ActId VARCHAR(4) REFERENCES ACTIVIDADES (ActId) CHECK (length(ActId) <= 4),
    DesId VARCHAR(4) REFERENCES DESTINOS (DesId) CHECK (length(DesId) <= 4),
    FunInsId INTEGER REFERENCES FUNCIONARIOS_INSTITUTOS (FunInsId) CHECK (typeof(FunInsId) IN ('integer', 'null')),
    HorFecha DATE CHECK (HorFecha IS date(HorFecha, '+0 days')),
    HorSemana INTEGER CHECK (typeof(HorSemana) IN ('integer', 'null')),
    HorValorHora REAL CHECK (typeof(HorValorHora) IN ('integer', 'real', 'null') AND (HorValorHora IS NULL OR abs(HorValorHora) < 1e10)),
    HorHoras REAL CHECK (typeof(HorHoras) IN ('integer', 'real', 'null') AND (HorHoras IS NULL OR abs(HorHoras) < 1e10)),
    HorCategoria VARCHAR(30) CHECK (length(HorCategoria) <= 30),
    TipId VARCHAR(4) REFERENCES TIPOHORAS (TipId) CHECK (length(TipId) <= 4),
    HorMoneda VARCHAR(30) CHECK (length(HorMoneda) <= 30),
    HorHorarioInicial TIME CHECK (HorHorarioInicial IS NULL OR time(HorHorarioInicial) IS substr(HorHorarioInicial, 1, 8)),
    HorHorarioFinal TIME CHECK (HorHorarioFinal IS NULL OR time(HorHorarioFinal) IS substr(HorHorarioFinal, 1, 8))
);
CREATE INDEX IX_HHORAS_FunCedula_HorFecha ON HHORAS (FunCedula, HorFecha);
CREATE INDEX IX_HHORAS_AreId_HorFecha ON HHORAS (AreId, HorFecha);
CREATE INDEX IX_HHORAS_FunInsId ON HHORAS (FunInsId);

-- No foreign key to HORAS: the teaching details outlive the archiving of
-- their block. A block has at most one row here.
CREATE TABLE HORAS_RUBROS_MATERIAS (
    HorId INTEGER CHECK (typeof(HorId) IN ('integer', 'null')),
    RubId VARCHAR(4) REFERENCES RUBROS (RubId) CHECK (length(RubId) <= 4),
    MatId VARCHAR(4) REFERENCES MATERIAS (MatId) CHECK (length(MatId) <= 4),
    HorRubMatTurno VARCHAR(20) CHECK (length(HorRubMatTurno) <= 20)
);
CREATE UNIQUE INDEX UX_HORAS_RUBROS_MATERIAS_HorId ON HORAS_RUBROS_MATERIAS (HorId);

CREATE TABLE CIERREMESES (
    CieMesId INTEGER PRIMARY KEY AUTOINCREMENT,
    FunCedula VARCHAR(12) REFERENCES FUNCIONARIOS (FunCedula) CHECK (length(FunCedula) <= 12),
    AreId VARCHAR(4) REFERENCES AREAS (AreId) CHECK (length(AreId) <= 4),
    CieMesMesCierre INTEGER CHECK (CieMesMesCierre IS NULL OR (typeof(CieMesMesCierre) = 'integer' AND CieMesMesCierre BETWEEN 1 AND 12)),
    CieMesAnioCierre INTEGER CHECK (typeof(CieMesAnioCierre) IN ('integer', 'null')),
    CieMesFechaActual DATE CHECK (CieMesFechaActual IS date(CieMesFechaActual, '+0 days')),
    CieMesFechaCierre DATE CHECK (CieMesFechaCierre IS date(CieMesFechaCierre, '+0 days')),
    CieMesAprobado BOOLEAN CHECK (CieMesAprobado IN (0, 1)),
    CieMesDesaprobado BOOLEAN CHECK (CieMesDesaprobado IN (0, 1)),
    CieMesCerrado BOOLEAN CHECK (CieMesCerrado IN (0, 1)),
    CieMesComentarioJefeArea TEXT,
    CieMesComentarioSuperUsuario TEXT,
    CieMesArchivoHoras VARCHAR(255) CHECK (length(CieMesArchivoHoras) <= 255)
);
CREATE INDEX IX_CIERREMESES_AreId ON CIERREMESES (AreId);

-- Kept beside the others; the program uses neither.
CREATE TABLE FUNCIONARIOS_HORAS (
    FunCedula VARCHAR(12) NOT NULL REFERENCES FUNCIONARIOS (FunCedula) CHECK (length(FunCedula) <= 12),
    HorId INTEGER NOT NULL CHECK (typeof(HorId) = 'integer'),
    PRIMARY KEY (FunCedula, HorId)
);

CREATE TABLE HFUNCIONARIOS_HORAS (
    FunCedula VARCHAR(12) NOT NULL REFERENCES FUNCIONARIOS (FunCedula) CHECK (length(FunCedula) <= 12),
    HorId INTEGER NOT NULL CHECK (typeof(HorId) = 'integer'),
    PRIMARY KEY (FunCedula, HorId)
);
