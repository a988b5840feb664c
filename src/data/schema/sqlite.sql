-- Veltrano schema for SQLite (through the SQLite3 ODBC driver).
--
-- SQLite stores whatever it is given, so the checks below make a column
-- refuse what PostgreSQL would refuse by its types:
--   flags     BOOLEAN, 0 or 1 (the driver reads the type as a bit);
--   integers  only integers;
--   decimals  only numbers (REAL affinity turns numeric text into a number
--             first, so a text that is not a number is what fails);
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
    PerDescripcion VARCHAR(50)
);

CREATE TABLE AREAS (
    AreId VARCHAR(4) NOT NULL PRIMARY KEY,
    AreDescripcion VARCHAR(30)
);

CREATE TABLE INSTITUTOS (
    InsId VARCHAR(4) NOT NULL PRIMARY KEY,
    InsDescripcion VARCHAR(30)
);

CREATE TABLE ACTIVIDADES (
    ActId VARCHAR(4) NOT NULL PRIMARY KEY,
    ActDescripcion VARCHAR(30),
    ActEsDocente BOOLEAN CHECK (ActEsDocente IN (0, 1))
);

CREATE TABLE DESTINOS (
    DesId VARCHAR(4) NOT NULL PRIMARY KEY,
    DesDescripcion VARCHAR(30)
);

CREATE TABLE TIPOHORAS (
    TipId VARCHAR(4) NOT NULL PRIMARY KEY,
    TipDescripcion VARCHAR(30),
    TipPorcentaje REAL CHECK (typeof(TipPorcentaje) IN ('integer', 'real', 'null'))
);

CREATE TABLE RUBROS (
    RubId VARCHAR(4) NOT NULL PRIMARY KEY,
    RubDescripcion VARCHAR(30)
);

CREATE TABLE MATERIAS (
    MatId VARCHAR(4) NOT NULL PRIMARY KEY,
    MatDescripcion VARCHAR(30)
);

CREATE TABLE FUNCIONARIOS (
    FunCedula VARCHAR(12) NOT NULL PRIMARY KEY,
    FunNombres VARCHAR(30),
    FunApellidos VARCHAR(30),
    FunTelefonos VARCHAR(30),
    FunDireccion VARCHAR(30),
    FunFacturador BOOLEAN CHECK (FunFacturador IN (0, 1))
);

CREATE TABLE FUNCIONARIOS_INSTITUTOS (
    FunInsId INTEGER PRIMARY KEY AUTOINCREMENT,
    FunCedula VARCHAR(12) REFERENCES FUNCIONARIOS (FunCedula),
    InsId VARCHAR(4) REFERENCES INSTITUTOS (InsId),
    AreId VARCHAR(4) REFERENCES AREAS (AreId),
    FunInsCategoria VARCHAR(30),
    FunInsHoras_Semanales REAL CHECK (typeof(FunInsHoras_Semanales) IN ('integer', 'real', 'null')),
    FunInsValor_Hora REAL CHECK (typeof(FunInsValor_Hora) IN ('integer', 'real', 'null')),
    FunInsMoneda VARCHAR(30),
    FunInsHorarioEntrada TIME CHECK (FunInsHorarioEntrada IS NULL OR time(FunInsHorarioEntrada) IS substr(FunInsHorarioEntrada, 1, 8)),
    FunInsHorarioSalida TIME CHECK (FunInsHorarioSalida IS NULL OR time(FunInsHorarioSalida) IS substr(FunInsHorarioSalida, 1, 8)),
    FunInsInicio DATE CHECK (FunInsInicio IS date(FunInsInicio, '+0 days')),
    FunInsFinal DATE CHECK (FunInsFinal IS date(FunInsFinal, '+0 days')),
    FunInsFinContrato BOOLEAN CHECK (FunInsFinContrato IN (0, 1))
);
CREATE INDEX IX_FUNCIONARIOS_INSTITUTOS_FunCedula ON FUNCIONARIOS_INSTITUTOS (FunCedula);
CREATE INDEX IX_FUNCIONARIOS_INSTITUTOS_AreId ON FUNCIONARIOS_INSTITUTOS (AreId);

CREATE TABLE USUARIOS (
    UsuLogin VARCHAR(12) NOT NULL PRIMARY KEY,
    UsuPassword VARCHAR(128),
    FunCedula VARCHAR(12) REFERENCES FUNCIONARIOS (FunCedula),
    PerId INTEGER REFERENCES PERMISOS (PerId) CHECK (typeof(PerId) IN ('integer', 'null'))
);
CREATE INDEX IX_USUARIOS_FunCedula ON USUARIOS (FunCedula);

CREATE TABLE AREAS_ACTIVIDADES (
    AreId VARCHAR(4) NOT NULL REFERENCES AREAS (AreId),
    ActId VARCHAR(4) NOT NULL REFERENCES ACTIVIDADES (ActId),
    PRIMARY KEY (AreId, ActId)
);

CREATE TABLE RUBROS_MATERIAS (
    RubId VARCHAR(4) NOT NULL REFERENCES RUBROS (RubId),
    MatId VARCHAR(4) NOT NULL REFERENCES MATERIAS (MatId),
    PRIMARY KEY (RubId, MatId)
);

CREATE TABLE DOCENTES_RUBROS_MATERIAS (
    ActId VARCHAR(4) NOT NULL REFERENCES ACTIVIDADES (ActId),
    RubId VARCHAR(4) NOT NULL REFERENCES RUBROS (RubId),
    MatId VARCHAR(4) NOT NULL REFERENCES MATERIAS (MatId),
    PRIMARY KEY (ActId, RubId, MatId)
);

-- The month closing copies with INSERT INTO HHORAS (<these 15 columns>)
-- SELECT * FROM HORAS: the order of the columns is part of the contract.
CREATE TABLE HORAS (
    HorId INTEGER PRIMARY KEY AUTOINCREMENT,
    FunCedula VARCHAR(12) REFERENCES FUNCIONARIOS (FunCedula),
    AreId VARCHAR(4) REFERENCES AREAS (AreId),
    ActId VARCHAR(4) REFERENCES ACTIVIDADES (ActId),
    DesId VARCHAR(4) REFERENCES DESTINOS (DesId),
    FunInsId INTEGER REFERENCES FUNCIONARIOS_INSTITUTOS (FunInsId) CHECK (typeof(FunInsId) IN ('integer', 'null')),
    HorFecha DATE CHECK (HorFecha IS date(HorFecha, '+0 days')),
    HorSemana INTEGER CHECK (typeof(HorSemana) IN ('integer', 'null')),
    HorValorHora REAL CHECK (typeof(HorValorHora) IN ('integer', 'real', 'null')),
    HorHoras REAL CHECK (typeof(HorHoras) IN ('integer', 'real', 'null')),
    HorCategoria VARCHAR(30),
    TipId VARCHAR(4) REFERENCES TIPOHORAS (TipId),
    HorMoneda VARCHAR(30),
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
    FunCedula VARCHAR(12) REFERENCES FUNCIONARIOS (FunCedula),
    AreId VARCHAR(4) REFERENCES AREAS (AreId),
    ActId VARCHAR(4) REFERENCES ACTIVIDADES (ActId),
    DesId VARCHAR(4) REFERENCES DESTINOS (DesId),
    FunInsId INTEGER REFERENCES FUNCIONARIOS_INSTITUTOS (FunInsId) CHECK (typeof(FunInsId) IN ('integer', 'null')),
    HorFecha DATE CHECK (HorFecha IS date(HorFecha, '+0 days')),
    HorSemana INTEGER CHECK (typeof(HorSemana) IN ('integer', 'null')),
    HorValorHora REAL CHECK (typeof(HorValorHora) IN ('integer', 'real', 'null')),
    HorHoras REAL CHECK (typeof(HorHoras) IN ('integer', 'real', 'null')),
    HorCategoria VARCHAR(30),
    TipId VARCHAR(4) REFERENCES TIPOHORAS (TipId),
    HorMoneda VARCHAR(30),
    HorHorarioInicial TIME CHECK (HorHorarioInicial IS NULL OR time(HorHorarioInicial) IS substr(HorHorarioInicial, 1, 8)),
    HorHorarioFinal TIME CHECK (HorHorarioFinal IS NULL OR time(HorHorarioFinal) IS substr(HorHorarioFinal, 1, 8))
);
CREATE INDEX IX_HHORAS_FunCedula_HorFecha ON HHORAS (FunCedula, HorFecha);
CREATE INDEX IX_HHORAS_AreId_HorFecha ON HHORAS (AreId, HorFecha);
CREATE INDEX IX_HHORAS_FunInsId ON HHORAS (FunInsId);

-- No foreign key to HORAS: the teaching details outlive the archiving of
-- their block. A block has at most one row here, kept so by the windows.
CREATE TABLE HORAS_RUBROS_MATERIAS (
    HorId INTEGER CHECK (typeof(HorId) IN ('integer', 'null')),
    RubId VARCHAR(4) REFERENCES RUBROS (RubId),
    MatId VARCHAR(4) REFERENCES MATERIAS (MatId),
    HorRubMatTurno VARCHAR(20)
);
CREATE INDEX IX_HORAS_RUBROS_MATERIAS_HorId ON HORAS_RUBROS_MATERIAS (HorId);

CREATE TABLE CIERREMESES (
    CieMesId INTEGER PRIMARY KEY AUTOINCREMENT,
    FunCedula VARCHAR(12) REFERENCES FUNCIONARIOS (FunCedula),
    AreId VARCHAR(4) REFERENCES AREAS (AreId),
    CieMesMesCierre INTEGER CHECK (CieMesMesCierre IS NULL OR (typeof(CieMesMesCierre) = 'integer' AND CieMesMesCierre BETWEEN 1 AND 12)),
    CieMesAnioCierre INTEGER CHECK (typeof(CieMesAnioCierre) IN ('integer', 'null')),
    CieMesFechaActual DATE CHECK (CieMesFechaActual IS date(CieMesFechaActual, '+0 days')),
    CieMesFechaCierre DATE CHECK (CieMesFechaCierre IS date(CieMesFechaCierre, '+0 days')),
    CieMesAprobado BOOLEAN CHECK (CieMesAprobado IN (0, 1)),
    CieMesDesaprobado BOOLEAN CHECK (CieMesDesaprobado IN (0, 1)),
    CieMesCerrado BOOLEAN CHECK (CieMesCerrado IN (0, 1)),
    CieMesComentarioJefeArea TEXT,
    CieMesComentarioSuperUsuario TEXT,
    CieMesArchivoHoras VARCHAR(255)
);
CREATE INDEX IX_CIERREMESES_AreId ON CIERREMESES (AreId);

-- Kept beside the others; the program uses neither.
CREATE TABLE FUNCIONARIOS_HORAS (
    FunCedula VARCHAR(12) NOT NULL REFERENCES FUNCIONARIOS (FunCedula),
    HorId INTEGER NOT NULL CHECK (typeof(HorId) = 'integer'),
    PRIMARY KEY (FunCedula, HorId)
);

CREATE TABLE HFUNCIONARIOS_HORAS (
    FunCedula VARCHAR(12) NOT NULL REFERENCES FUNCIONARIOS (FunCedula),
    HorId INTEGER NOT NULL CHECK (typeof(HorId) = 'integer'),
    PRIMARY KEY (FunCedula, HorId)
);
