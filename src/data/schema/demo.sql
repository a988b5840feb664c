-- Demo data: enough to try every role at once. Plain SQL that SQLite and
-- PostgreSQL both accept. The passwords below are replaced by their hashes
-- in the same transaction that loads them (loadDemoData); the blocks of
-- hours and the closing requests are written there too, dated relative to
-- the day the data is loaded.

INSERT INTO PERMISOS (PerId, PerDescripcion) VALUES (5, 'Usuario común');
INSERT INTO PERMISOS (PerId, PerDescripcion) VALUES (6, 'Jefe de área');
INSERT INTO PERMISOS (PerId, PerDescripcion) VALUES (7, 'Administrador');
INSERT INTO PERMISOS (PerId, PerDescripcion) VALUES (8, 'Super usuario');

INSERT INTO AREAS (AreId, AreDescripcion) VALUES ('INFO', 'Informática');
INSERT INTO AREAS (AreId, AreDescripcion) VALUES ('MATE', 'Matemática');
INSERT INTO AREAS (AreId, AreDescripcion) VALUES ('ADMN', 'Administración');

INSERT INTO INSTITUTOS (InsId, InsDescripcion) VALUES ('ICEN', 'Instituto Central');
INSERT INTO INSTITUTOS (InsId, InsDescripcion) VALUES ('INOR', 'Instituto del Norte');

INSERT INTO DESTINOS (DesId, DesDescripcion) VALUES ('DOCE', 'Docencia directa');
INSERT INTO DESTINOS (DesId, DesDescripcion) VALUES ('INVE', 'Investigación');
INSERT INTO DESTINOS (DesId, DesDescripcion) VALUES ('GEST', 'Gestión');

INSERT INTO TIPOHORAS (TipId, TipDescripcion, TipPorcentaje) VALUES ('COMU', 'Común', 1.0000);
INSERT INTO TIPOHORAS (TipId, TipDescripcion, TipPorcentaje) VALUES ('EXTR', 'Extra', 1.5000);
INSERT INTO TIPOHORAS (TipId, TipDescripcion, TipPorcentaje) VALUES ('FERI', 'Feriado', 2.0000);

INSERT INTO MATERIAS (MatId, MatDescripcion) VALUES ('PRG1', 'Programación I');
INSERT INTO MATERIAS (MatId, MatDescripcion) VALUES ('BDAT', 'Bases de datos');
INSERT INTO MATERIAS (MatId, MatDescripcion) VALUES ('ALG1', 'Álgebra I');
INSERT INTO MATERIAS (MatId, MatDescripcion) VALUES ('CAL1', 'Cálculo I');

INSERT INTO RUBROS (RubId, RubDescripcion) VALUES ('R101', 'Docencia de grado');
INSERT INTO RUBROS (RubId, RubDescripcion) VALUES ('R102', 'Cursos de extensión');

INSERT INTO RUBROS_MATERIAS (RubId, MatId) VALUES ('R101', 'PRG1');
INSERT INTO RUBROS_MATERIAS (RubId, MatId) VALUES ('R101', 'BDAT');
INSERT INTO RUBROS_MATERIAS (RubId, MatId) VALUES ('R101', 'ALG1');
INSERT INTO RUBROS_MATERIAS (RubId, MatId) VALUES ('R101', 'CAL1');
INSERT INTO RUBROS_MATERIAS (RubId, MatId) VALUES ('R102', 'PRG1');

INSERT INTO ACTIVIDADES (ActId, ActDescripcion, ActEsDocente) VALUES ('CLAS', 'Clases', TRUE);
INSERT INTO ACTIVIDADES (ActId, ActDescripcion, ActEsDocente) VALUES ('TALL', 'Talleres', TRUE);
INSERT INTO ACTIVIDADES (ActId, ActDescripcion, ActEsDocente) VALUES ('REUN', 'Reuniones', FALSE);
INSERT INTO ACTIVIDADES (ActId, ActDescripcion, ActEsDocente) VALUES ('ADMI', 'Tareas administrativas', FALSE);

INSERT INTO AREAS_ACTIVIDADES (AreId, ActId) VALUES ('INFO', 'CLAS');
INSERT INTO AREAS_ACTIVIDADES (AreId, ActId) VALUES ('INFO', 'TALL');
INSERT INTO AREAS_ACTIVIDADES (AreId, ActId) VALUES ('INFO', 'REUN');
INSERT INTO AREAS_ACTIVIDADES (AreId, ActId) VALUES ('MATE', 'CLAS');
INSERT INTO AREAS_ACTIVIDADES (AreId, ActId) VALUES ('MATE', 'REUN');
INSERT INTO AREAS_ACTIVIDADES (AreId, ActId) VALUES ('ADMN', 'ADMI');
INSERT INTO AREAS_ACTIVIDADES (AreId, ActId) VALUES ('ADMN', 'REUN');

INSERT INTO DOCENTES_RUBROS_MATERIAS (ActId, RubId, MatId) VALUES ('CLAS', 'R101', 'PRG1');
INSERT INTO DOCENTES_RUBROS_MATERIAS (ActId, RubId, MatId) VALUES ('CLAS', 'R101', 'BDAT');
INSERT INTO DOCENTES_RUBROS_MATERIAS (ActId, RubId, MatId) VALUES ('CLAS', 'R101', 'ALG1');
INSERT INTO DOCENTES_RUBROS_MATERIAS (ActId, RubId, MatId) VALUES ('CLAS', 'R101', 'CAL1');
INSERT INTO DOCENTES_RUBROS_MATERIAS (ActId, RubId, MatId) VALUES ('TALL', 'R102', 'PRG1');

INSERT INTO FUNCIONARIOS (FunCedula, FunNombres, FunApellidos, FunTelefonos, FunDireccion, FunFacturador)
    VALUES ('1234567-8', 'Ana', 'Pereira', '099 123 456', 'Av. Italia 1234', FALSE);
INSERT INTO FUNCIONARIOS (FunCedula, FunNombres, FunApellidos, FunTelefonos, FunDireccion, FunFacturador)
    VALUES ('2345678-9', 'Bruno', 'Silva', '098 234 567', 'Bv. Artigas 567', FALSE);
INSERT INTO FUNCIONARIOS (FunCedula, FunNombres, FunApellidos, FunTelefonos, FunDireccion, FunFacturador)
    VALUES ('3456789-0', 'Carla', 'Rodríguez', '097 345 678', 'Rambla Gandhi 890', FALSE);
INSERT INTO FUNCIONARIOS (FunCedula, FunNombres, FunApellidos, FunTelefonos, FunDireccion, FunFacturador)
    VALUES ('4567890-1', 'Diego', 'Fernández', '096 456 789', '18 de Julio 1011', FALSE);
INSERT INTO FUNCIONARIOS (FunCedula, FunNombres, FunApellidos, FunTelefonos, FunDireccion, FunFacturador)
    VALUES ('5678901-2', 'Elena', 'Núñez', '095 567 890', 'Camino Carrasco 1213', TRUE);

-- Ana works in two areas under two contracts; Bruno heads Informática.
INSERT INTO FUNCIONARIOS_INSTITUTOS (FunCedula, InsId, AreId, FunInsCategoria, FunInsHoras_Semanales,
        FunInsValor_Hora, FunInsMoneda, FunInsHorarioEntrada, FunInsHorarioSalida, FunInsInicio,
        FunInsFinal, FunInsFinContrato)
    VALUES ('1234567-8', 'ICEN', 'INFO', 'G3', 20.00, 450.00, 'Pesos Uruguayos', '08:00:00', '12:00:00',
        '2024-03-01', '2030-12-31', FALSE);
INSERT INTO FUNCIONARIOS_INSTITUTOS (FunCedula, InsId, AreId, FunInsCategoria, FunInsHoras_Semanales,
        FunInsValor_Hora, FunInsMoneda, FunInsHorarioEntrada, FunInsHorarioSalida, FunInsInicio,
        FunInsFinal, FunInsFinContrato)
    VALUES ('1234567-8', 'INOR', 'MATE', 'G2', 10.00, 25.00, 'Dolares', '14:00:00', '16:00:00',
        '2024-03-01', '2030-12-31', FALSE);
INSERT INTO FUNCIONARIOS_INSTITUTOS (FunCedula, InsId, AreId, FunInsCategoria, FunInsHoras_Semanales,
        FunInsValor_Hora, FunInsMoneda, FunInsHorarioEntrada, FunInsHorarioSalida, FunInsInicio,
        FunInsFinal, FunInsFinContrato)
    VALUES ('2345678-9', 'ICEN', 'INFO', 'G5', 40.00, 620.00, 'Pesos Uruguayos', '09:00:00', '17:00:00',
        '2022-03-01', '2030-12-31', FALSE);
INSERT INTO FUNCIONARIOS_INSTITUTOS (FunCedula, InsId, AreId, FunInsCategoria, FunInsHoras_Semanales,
        FunInsValor_Hora, FunInsMoneda, FunInsHorarioEntrada, FunInsHorarioSalida, FunInsInicio,
        FunInsFinal, FunInsFinContrato)
    VALUES ('3456789-0', 'ICEN', 'ADMN', 'A2', 30.00, 380.00, 'Pesos Uruguayos', '10:00:00', '16:00:00',
        '2023-03-01', '2030-12-31', FALSE);
INSERT INTO FUNCIONARIOS_INSTITUTOS (FunCedula, InsId, AreId, FunInsCategoria, FunInsHoras_Semanales,
        FunInsValor_Hora, FunInsMoneda, FunInsHorarioEntrada, FunInsHorarioSalida, FunInsInicio,
        FunInsFinal, FunInsFinContrato)
    VALUES ('4567890-1', 'ICEN', 'ADMN', 'A5', 40.00, 700.00, 'Pesos Uruguayos', '08:00:00', '16:00:00',
        '2021-03-01', '2030-12-31', FALSE);
INSERT INTO FUNCIONARIOS_INSTITUTOS (FunCedula, InsId, AreId, FunInsCategoria, FunInsHoras_Semanales,
        FunInsValor_Hora, FunInsMoneda, FunInsHorarioEntrada, FunInsHorarioSalida, FunInsInicio,
        FunInsFinal, FunInsFinContrato)
    VALUES ('5678901-2', 'ICEN', 'INFO', 'G3', 20.00, 30.00, 'Dolares', '13:00:00', '17:00:00',
        '2024-03-01', '2030-12-31', FALSE);

INSERT INTO USUARIOS (UsuLogin, UsuPassword, FunCedula, PerId) VALUES ('comun', 'comun1', '1234567-8', 5);
INSERT INTO USUARIOS (UsuLogin, UsuPassword, FunCedula, PerId) VALUES ('jefe', 'jefe1', '2345678-9', 6);
INSERT INTO USUARIOS (UsuLogin, UsuPassword, FunCedula, PerId) VALUES ('admin', 'admin1', '3456789-0', 7);
INSERT INTO USUARIOS (UsuLogin, UsuPassword, FunCedula, PerId) VALUES ('super', 'super1', '4567890-1', 8);
