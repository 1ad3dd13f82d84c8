-- Host accounting database of one exercise (Firebird 3, dialect 3).
--
-- The accounting suite owns the real schema. This one holds what the LRF generator reads and
-- writes: the client record, the entities, revenue and expense allocations with their budgets
-- and movements, commitments with their sub-commitments, liquidations and payments, unpaid
-- commitment inscriptions, the cash and accounting ledgers, the disbursement schedule, decrees,
-- the host code tables, the court chart of accounts and the logo.
--
-- Conventions:
-- * Text columns are VARCHAR, fixed text columns CHAR. No character set is given: columns
--   follow the database default (NONE), and the program sends and reads Windows-1252 bytes.
-- * Amounts are DOUBLE PRECISION, as the datasets of the program declare them.
-- * Commitment dates are TIMESTAMP as declared. The figures compare them with date texts such
--   as 31.03.2009, meaning midnight: store commitment dates without a time of day. Ledger and
--   entry dates in tables of our own design are DATE.
-- * FUNCAO of DESDIS is compared with a number (FUNCAO = 10) by the checks before a run: keep
--   it made of digits or null, never blank.
-- * Required dataset fields are NOT NULL. A few of them have a default so that a test can insert
--   a row with only the columns it cares about.
-- * Comments hold no quotes, statement terminators or procedure terminators, so that any
--   script runner splits this file as isql does.
--
-- Run with a script runner that understands SET TERM (isql does): one statement per
-- terminator, procedure bodies inside SET TERM blocks.

-- ---------------------------------------------------------------------------------------------
-- Client record and entities
-- ---------------------------------------------------------------------------------------------

-- Client record of the municipality: exactly one row. MEXER is the exercise year of this
-- database, compared with EXTRACT(YEAR ...) by the figure queries.
CREATE TABLE CADCLI (
    CGC              VARCHAR(18) NOT NULL,
    CLNT1            VARCHAR(35),
    CLNT2            VARCHAR(70),
    CLNT3            VARCHAR(30),
    CID              VARCHAR(30),
    ENDERE           VARCHAR(30),
    MEXER            VARCHAR(4),
    CADAUT           VARCHAR(1),
    EMPREQ           VARCHAR(1),
    PRE              VARCHAR(30),
    PREN             VARCHAR(30),
    DFI              VARCHAR(30),
    DFIN             VARCHAR(30),
    TES              VARCHAR(30),
    TESN             VARCHAR(30),
    CON              VARCHAR(30),
    CONN             VARCHAR(30),
    ODE              VARCHAR(30),
    ODEN             VARCHAR(30),
    ALM              VARCHAR(30),
    ALMN             VARCHAR(30),
    SEC              VARCHAR(30),
    SECN             VARCHAR(30),
    PES              VARCHAR(30),
    PESN             VARCHAR(30),
    LAN              VARCHAR(30),
    LANN             VARCHAR(30),
    TIMB             VARCHAR(1),
    VIEM             SMALLINT,
    TIPIMP           VARCHAR(2),
    TAFO             SMALLINT,
    MFIO             SMALLINT,
    MVM              DOUBLE PRECISION,
    SEN              VARCHAR(3),
    DTMOE            TIMESTAMP,
    CORZER           VARCHAR(1),
    NOVVEL           SMALLINT,
    AUTORIZN         VARCHAR(30),
    AUTORIZC         VARCHAR(30),
    CONTABN          VARCHAR(30),
    CONTABC          VARCHAR(30),
    DEPEDU           DOUBLE PRECISION,
    VALIDO           VARCHAR(10),
    PRINTEMP         VARCHAR(1),
    RECMAT           VARCHAR(1),
    FORNEC           VARCHAR(1),
    PROC             VARCHAR(1),
    ALTANTER         VARCHAR(1),
    EST              VARCHAR(2),
    ESTADO           VARCHAR(15),
    CHAVE            VARCHAR(30),
    ALMOXARIFE       VARCHAR(1),
    ORCAMENTO        VARCHAR(10),
    EMPPADRAO        VARCHAR(30),
    SUBPADRAO        VARCHAR(30),
    SEN0             CHAR(1),
    ALMOLIC          CHAR(1),
    ALMOEMP          CHAR(1),
    SEN2             CHAR(1),
    RESTO            CHAR(1),
    RODAPE           VARCHAR(160),
    ULTEMPGERLICIT   INTEGER,
    CPFPRE           VARCHAR(25),
    CPFCON           VARCHAR(25),
    BLOQUEIO         DATE,
    ANULAREPNUM      VARCHAR(1),
    RESERVA          VARCHAR(1),
    CONTROLE_RESERVA VARCHAR(1),
    DOTACAO_RESERVA  VARCHAR(1),
    ALMOLICBLOQ      CHAR(1),
    ALMOFICEMP       VARCHAR(1),
    ALMODESDOBRO     VARCHAR(1),
    EMPRESA          INTEGER,
    BAIXA            VARCHAR(1),
    ESTOQUE_SETOR    VARCHAR(1),
    LIQUIDACAO       VARCHAR(1),
    BLOQUEIOC        DATE,
    BLOQUEIOP        DATE,
    ORDIMP           VARCHAR(1),
    ORDCRE           VARCHAR(1),
    ATU_CHAVE        VARCHAR(1),
    -- Maintenance lock set by another program of the suite: S = locked, who locked it, why.
    BLOQBANCO        CHAR(1) DEFAULT 'N',
    BLOQNOME         VARCHAR(30),
    BLOQMSG          VARCHAR(200),
    CONSTRAINT PK_CADCLI PRIMARY KEY (CGC)
);

-- Public entities of the municipality. TIPO: 1 executive, 2 legislative, 8 municipal pension
-- scheme (RPPS). ADM: administration kind, D direct, I indirect.
CREATE TABLE TABEMPRESA (
    EMPRESA INTEGER NOT NULL,
    NOME    VARCHAR(80),
    TIPO    INTEGER,
    ADM     VARCHAR(1),
    CNPJ    VARCHAR(18),
    CONSTRAINT PK_TABEMPRESA PRIMARY KEY (EMPRESA)
);

-- ---------------------------------------------------------------------------------------------
-- Revenue
-- ---------------------------------------------------------------------------------------------

-- Revenue allocations. CODRE: municipal revenue code (1112.02.00). TIPO: purpose of
-- the revenue (OR ordinary, FU Fundeb, ED/EF/EI/QE education, SD health, AR, RD). EXTRA: S
-- extra-budgetary, N budgetary. TOTOR: budgeted total, ALTDO: budget alterations.
-- BALCO_TCE: court account code (1.1.12.02.00), GRUPO_TCE / COD_TCE: court group and code.
CREATE TABLE RECDIS (
    FICHA      INTEGER NOT NULL,
    CODRE      VARCHAR(13) NOT NULL,
    LEGIS      VARCHAR(60),
    VINGRUPO   VARCHAR(3) DEFAULT '001' NOT NULL,
    VINCODIGO  VARCHAR(3) DEFAULT '000' NOT NULL,
    DTREC      TIMESTAMP,
    BALCO      VARCHAR(6),
    TIPO       VARCHAR(2),
    TOTOR      DOUBLE PRECISION,
    ALTDO      DOUBLE PRECISION,
    TOTLA      DOUBLE PRECISION,
    DIFOA      DOUBLE PRECISION,
    PERCE      DOUBLE PRECISION,
    EXTRA      VARCHAR(1) DEFAULT 'N' NOT NULL,
    FONGRUPO   VARCHAR(3),
    FONCODIGO  VARCHAR(4),
    FONINDUSO  INTEGER,
    BALCO_TCE  VARCHAR(18),
    EMPRESA    INTEGER,
    CODFOR     INTEGER,
    DT_INSERIR DATE,
    DT_ALTERAR DATE,
    EXP_TCE    VARCHAR(1),
    GRUPO_TCE  VARCHAR(5),
    COD_TCE    VARCHAR(18),
    CONSTRAINT PK_RECDIS PRIMARY KEY (FICHA)
);

-- Revenue budget of the budget law, one row per budgeted allocation.
CREATE TABLE RECORC (
    FICHA   INTEGER NOT NULL,
    TOTOR   DOUBLE PRECISION,
    EMPRESA INTEGER,
    CONSTRAINT PK_RECORC PRIMARY KEY (FICHA)
);

-- Revenue entries. VAREC is negative for a cancellation (and for deduction entries, which
-- reduce revenue). DTLAN: entry date, DTREC: date the money was received.
CREATE TABLE RECEIT (
    PKREC     INTEGER NOT NULL,
    FICHA     INTEGER NOT NULL,
    DTLAN     DATE NOT NULL,
    DTREC     DATE,
    VAREC     DOUBLE PRECISION NOT NULL,
    HISTORICO VARCHAR(100),
    CONSTRAINT PK_RECEIT PRIMARY KEY (PKREC)
);
CREATE INDEX IX_RECEIT_FICHA ON RECEIT (FICHA, DTLAN);

-- ---------------------------------------------------------------------------------------------
-- Expense allocations and budget
-- ---------------------------------------------------------------------------------------------

-- Expense allocations. PODER/ORGAO/UNIDADE: branch, organ and unit (CODLO 01.002.01).
-- CFPRO: functional-programmatic code FF.SSS.PPPP.AAAA.BBBB. CATEC: economic category
-- C.G.MM.EE.DD, MM the application modality (91 intra-budget). TIPO: purpose (OR ordinary,
-- SD health, EF/EI/FM/FO/QE education). BALCO: patrimonial account code, a code starting 3211 marks the
-- allocations that carry unpaid commitments of earlier exercises. DOTAC: initial appropriation
-- (0 for an allocation opened by an additional credit). BALCO_TCE / GRUPO_TCE / COD_TCE: court
-- account code, court group and court code.
CREATE TABLE DESDIS (
    FICHA         INTEGER NOT NULL,
    PODER         VARCHAR(2) NOT NULL,
    ORGAO         VARCHAR(3) NOT NULL,
    UNIDADE       VARCHAR(2) NOT NULL,
    FUNCAO        VARCHAR(2),
    SUBFUNCAO     VARCHAR(3),
    PROGRAMA      VARCHAR(4),
    PROJATIV      VARCHAR(4),
    ACAO          VARCHAR(4),
    CATEGORIA     VARCHAR(1),
    GRUPO         VARCHAR(1),
    MODALIDADE    VARCHAR(2),
    ELEMENTO      VARCHAR(2),
    DESDOBRO      VARCHAR(2),
    TIPO          VARCHAR(2),
    VINGRUPO      VARCHAR(3) DEFAULT '001' NOT NULL,
    VINCODIGO     VARCHAR(3) DEFAULT '000' NOT NULL,
    BALCO         VARCHAR(6),
    INCI          VARCHAR(8),
    DOTAC         DOUBLE PRECISION,
    EMAED         DOUBLE PRECISION,
    ALTDO         DOUBLE PRECISION,
    SATUA         DOUBLE PRECISION,
    TIPOORC       VARCHAR(1),
    CODLO         VARCHAR(9),
    CFPRO         VARCHAR(21),
    CATEC         VARCHAR(12),
    FORIGEM       INTEGER,
    EXTRA         VARCHAR(1) DEFAULT 'N' NOT NULL,
    ESPECIAL      VARCHAR(1),
    FONGRUPO      VARCHAR(3),
    FONCODIGO     VARCHAR(4),
    FONINDUSO     INTEGER,
    TOTRESERVA    DOUBLE PRECISION,
    SALDO_RESERVA DOUBLE PRECISION,
    BALCO_TCE     VARCHAR(18),
    RESTOS        VARCHAR(1),
    EMPRESA       INTEGER,
    CODFOR        INTEGER,
    CREDITO       VARCHAR(2),
    DT_INSERIR    DATE,
    DT_ALTERAR    DATE,
    EXP_TCE       VARCHAR(1),
    GRUPO_TCE     VARCHAR(5),
    COD_TCE       VARCHAR(18),
    CONSTRAINT PK_DESDIS PRIMARY KEY (FICHA)
);
CREATE INDEX IX_DESDIS_BALCO_TCE ON DESDIS (BALCO_TCE);
CREATE INDEX IX_DESDIS_GRUPO_COD ON DESDIS (GRUPO_TCE, COD_TCE);

-- Expense budget of the budget law, one row per budgeted allocation (an allocation opened
-- later by an additional credit has none).
CREATE TABLE DESORC (
    FICHA      INTEGER NOT NULL,
    FUNCAO     VARCHAR(2),
    SUBFUNCAO  VARCHAR(3),
    MODALIDADE VARCHAR(2),
    DOTAC      DOUBLE PRECISION,
    EMPRESA    INTEGER,
    CONSTRAINT PK_DESORC PRIMARY KEY (FICHA)
);

-- Decrees that alter the budget. DTLAN: date of the decree.
CREATE TABLE CADDECRETO (
    DECRETO   INTEGER NOT NULL,
    DTLAN     DATE NOT NULL,
    LEI       VARCHAR(20),
    DESCRICAO VARCHAR(100),
    CONSTRAINT PK_CADDECRETO PRIMARY KEY (DECRETO)
);

-- Budget alterations per decree and allocation: VALOR positive for an additional credit,
-- negative for a reduction.
CREATE TABLE DESALD (
    DECRETO INTEGER NOT NULL,
    FICHA   INTEGER NOT NULL,
    VALOR   DOUBLE PRECISION NOT NULL,
    TIPO    VARCHAR(1),
    CONSTRAINT PK_DESALD PRIMARY KEY (DECRETO, FICHA),
    CONSTRAINT FK_DESALD_CADDECRETO FOREIGN KEY (DECRETO) REFERENCES CADDECRETO (DECRETO)
);

-- Disbursement schedule: twelve monthly amounts per allocation line of a budget unit.
CREATE TABLE CRODES (
    FICHA      INTEGER NOT NULL,
    CODLO      VARCHAR(9) NOT NULL,
    PODER      VARCHAR(2) NOT NULL,
    ORGAO      VARCHAR(3) NOT NULL,
    VJANEIRO   DOUBLE PRECISION,
    VFEVEREIRO DOUBLE PRECISION,
    VMARCO     DOUBLE PRECISION,
    VABRIL     DOUBLE PRECISION,
    VMAIO      DOUBLE PRECISION,
    VJUNHO     DOUBLE PRECISION,
    VJULHO     DOUBLE PRECISION,
    VAGOSTO    DOUBLE PRECISION,
    VSETEMBRO  DOUBLE PRECISION,
    VOUTUBRO   DOUBLE PRECISION,
    VNOVEMBRO  DOUBLE PRECISION,
    VDEZEMBRO  DOUBLE PRECISION,
    CONSTRAINT PK_CRODES PRIMARY KEY (FICHA)
);
CREATE INDEX IX_CRODES_CODLO ON CRODES (CODLO);

-- ---------------------------------------------------------------------------------------------
-- Commitments and their execution
-- ---------------------------------------------------------------------------------------------

-- Commitments (empenhos). TPEM: kind of commitment: OR ordinary, ES estimate, GL global,
-- AN annulment (negative VADEM, PKEMPA = the annulled commitment), RD a kind that the court
-- figures leave out. VADEM: committed amount. DTLIQ / DTPAG: date of the last liquidation and
-- payment. A commitment of an earlier exercise carried into this database keeps its original
-- date, codes (CFPRO_ANT, CATEC_ANT: functional and economic codes of its own exercise) and
-- PKEMPR, its key in the unpaid-commitment inscriptions (FRESPA) of that exercise.
-- GRUPO_TCE / COD_TCE: court group and code of an unpaid commitment.
CREATE TABLE DESPES (
    PKEMP          INTEGER NOT NULL,
    NEMPG          INTEGER NOT NULL,
    TPEM           VARCHAR(2),
    PKEMPA         INTEGER,
    EVGRUPO        VARCHAR(3),
    EVCODIGO       VARCHAR(3),
    DATAE          TIMESTAMP NOT NULL,
    HISTO          INTEGER,
    NEMPF          INTEGER,
    DOCUM          VARCHAR(20),
    VENCI          TIMESTAMP,
    PRODU          BLOB SUB_TYPE TEXT,
    DTPAG          TIMESTAMP,
    SUBEM          SMALLINT,
    IE             SMALLINT,
    TIPO           VARCHAR(2),
    FICHA          INTEGER,
    DTLIQ          TIMESTAMP,
    FASE           SMALLINT,
    DTJUS          TIMESTAMP,
    VADEM          DOUBLE PRECISION,
    LICIT          VARCHAR(40),
    PROC           VARCHAR(12),
    CATEGORIA      VARCHAR(1),
    GRUPO          VARCHAR(1),
    MODALIDADE     VARCHAR(2),
    ELEMENTO       VARCHAR(2),
    DESDOBRO       VARCHAR(2),
    CATEC          VARCHAR(12),
    ORDCRE         INTEGER,
    REQUI          VARCHAR(8),
    CODIF          INTEGER DEFAULT 0 NOT NULL,
    DOTAC          DOUBLE PRECISION,
    VATON          DOUBLE PRECISION,
    EMAED          DOUBLE PRECISION,
    SATUA          DOUBLE PRECISION,
    VAPAG          DOUBLE PRECISION,
    ANULA          DOUBLE PRECISION,
    NEMPV          DOUBLE PRECISION,
    DESCO          DOUBLE PRECISION,
    SALDOSUB       DOUBLE PRECISION,
    DTANULA        TIMESTAMP,
    INCORPA        CHAR(1),
    SUBEMPENHADO   DOUBLE PRECISION,
    VALOR          DOUBLE PRECISION,
    NUMLIC         VARCHAR(7),
    VINGRUPO       VARCHAR(3) DEFAULT '001' NOT NULL,
    VINCODIGO      VARCHAR(3) DEFAULT '000' NOT NULL,
    CODLO_ANT      VARCHAR(7),
    CFPRO_ANT      VARCHAR(21),
    CATEC_ANT      VARCHAR(12),
    PKEMPR         INTEGER,
    CONTRATO       VARCHAR(7),
    NUMPED         VARCHAR(8),
    RESERVA        INTEGER,
    INCORPORAFOLHA CHAR(1),
    REFFOLHA       VARCHAR(7),
    TRANSFENTIDADE INTEGER,
    CODOBRA        INTEGER,
    NUMLICMOD      VARCHAR(7),
    CONVENIO       INTEGER,
    FRG            VARCHAR(3),
    BALCO_TCE      VARCHAR(20),
    DT_ALTERAR     DATE,
    DT_INSERIR     DATE,
    GRUPO_TCE      VARCHAR(5),
    COD_TCE        VARCHAR(18),
    DIG            VARCHAR(3),
    REFORCO        VARCHAR(1),
    CONSTRAINT PK_DESPES PRIMARY KEY (PKEMP)
);
CREATE INDEX IX_DESPES_FICHA ON DESPES (FICHA);
CREATE INDEX IX_DESPES_PKEMPA ON DESPES (PKEMPA);
CREATE INDEX IX_DESPES_PKEMPR ON DESPES (PKEMPR);

-- Sub-commitments: the parts of a commitment that are liquidated and paid one by one. NUMLIQ
-- is the liquidation (DESLIQ.NUMSUB) the part belongs to. A negative VADEM is an annulment.
CREATE TABLE DESSUB (
    PKEMP  INTEGER NOT NULL,
    NUMSUB INTEGER NOT NULL,
    NUMLIQ INTEGER,
    DATAE  DATE NOT NULL,
    VADEM  DOUBLE PRECISION NOT NULL,
    CONSTRAINT PK_DESSUB PRIMARY KEY (PKEMP, NUMSUB)
);

-- Liquidations of commitments, by sub-commitment. A negative VALOR annuls a liquidation.
CREATE TABLE DESLIQ (
    PKLIQ  INTEGER NOT NULL,
    PKEMP  INTEGER NOT NULL,
    NUMSUB INTEGER NOT NULL,
    DATAE  DATE NOT NULL,
    VALOR  DOUBLE PRECISION NOT NULL,
    CONSTRAINT PK_DESLIQ PRIMARY KEY (PKLIQ)
);
CREATE INDEX IX_DESLIQ_PKEMP ON DESLIQ (PKEMP, NUMSUB);

-- Payments of commitments, by sub-commitment. A negative VALOR reverses a payment.
CREATE TABLE DESPAG (
    PKPAG  INTEGER NOT NULL,
    PKEMP  INTEGER NOT NULL,
    NUMSUB INTEGER NOT NULL,
    DTPAG  DATE NOT NULL,
    VALOR  DOUBLE PRECISION NOT NULL,
    CONSTRAINT PK_DESPAG PRIMARY KEY (PKPAG)
);
CREATE INDEX IX_DESPAG_PKEMP ON DESPAG (PKEMP, NUMSUB);

-- Inscriptions of unpaid commitments (restos a pagar) at the end of an exercise: the amount
-- liquidated but unpaid (PROCESSADO) and committed but not liquidated (NPROCESSADO). Rows of
-- earlier exercises are carried into every later database. PKEMP is the key of the commitment
-- in the database of the exercise of the inscription, so it is not unique here: no primary key.
-- INSC: kind of inscription (S with cash cover, N without, E, F). CFPRO_ANT / CFPRO:
-- functional-programmatic code in the exercise of the commitment and in the current one.
CREATE TABLE FRESPA (
    PKEMP       INTEGER NOT NULL,
    NEMPG       INTEGER,
    PROCESSADO  DOUBLE PRECISION,
    NPROCESSADO DOUBLE PRECISION,
    INSC        VARCHAR(1),
    EXTRA       VARCHAR(1),
    DATAE       DATE NOT NULL,
    CFPRO_ANT   VARCHAR(21),
    CFPRO       VARCHAR(21),
    EMPRESA     INTEGER
);
CREATE INDEX IX_FRESPA_PKEMP ON FRESPA (PKEMP);

-- Liquidations as the reports read them.
CREATE VIEW VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM) AS
    SELECT L.PKEMP, L.NUMSUB, L.DATAE, L.VALOR
    FROM DESLIQ L;

-- Payments as the reports read them, with the allocation of the paid commitment.
CREATE VIEW VIEWVAPAG (PKEMP, NUMSUB, FICHA, DTPAG, VAPAG) AS
    SELECT P.PKEMP, P.NUMSUB, D.FICHA, P.DTPAG, P.VALOR
    FROM DESPAG P
    INNER JOIN DESPES D ON D.PKEMP = P.PKEMP;

-- ---------------------------------------------------------------------------------------------
-- Ledgers
-- ---------------------------------------------------------------------------------------------

-- Municipal chart of accounts. BALCO: account code (311100 cash, 3112.. banks, 3211.. unpaid
-- commitments, 34.. consolidated debt).
CREATE TABLE CONPLA (
    BALCO VARCHAR(6) NOT NULL,
    NOME  VARCHAR(80),
    CONSTRAINT PK_CONPLA PRIMARY KEY (BALCO)
);

-- Cash and bank accounts. TIPO: CX cash, BM bank, FU / FA Fundeb accounts, AA proceeds of
-- asset sales, PR pension scheme. SALDOINICIAL: balance carried from the previous exercise.
CREATE TABLE DESCON (
    CONTA        INTEGER NOT NULL,
    NOME         VARCHAR(60),
    BALCO        VARCHAR(6),
    TIPO         VARCHAR(2),
    EMPRESA      INTEGER,
    SALDOINICIAL DOUBLE PRECISION,
    CONSTRAINT PK_DESCON PRIMARY KEY (CONTA)
);

-- Cash and bank ledger: one movement of a cash or bank account. DEBIT brings money into the
-- account, CREDI takes it out.
CREATE TABLE ORDCAI (
    PKORD     INTEGER NOT NULL,
    CONTA     INTEGER NOT NULL,
    DTLAN     DATE NOT NULL,
    DEBIT     DOUBLE PRECISION,
    CREDI     DOUBLE PRECISION,
    HISTORICO VARCHAR(100),
    CONSTRAINT PK_ORDCAI PRIMARY KEY (PKORD)
);
CREATE INDEX IX_ORDCAI_CONTA ON ORDCAI (CONTA, DTLAN);

-- Daily accounting movements by municipal account code and entity.
CREATE TABLE CONDIA (
    PKCON     INTEGER NOT NULL,
    DATAE     DATE NOT NULL,
    BALCO     VARCHAR(6) NOT NULL,
    DEBIT     DOUBLE PRECISION,
    CREDI     DOUBLE PRECISION,
    EMPRESA   INTEGER,
    HISTORICO VARCHAR(100),
    CONSTRAINT PK_CONDIA PRIMARY KEY (PKCON)
);
CREATE INDEX IX_CONDIA_BALCO ON CONDIA (BALCO, DATAE);

-- ---------------------------------------------------------------------------------------------
-- Host code tables
-- ---------------------------------------------------------------------------------------------

-- Economic categories: CATEC is the dotted code (3.3.90.30.00), COD_TCE its court code.
CREATE TABLE TABCATEC (
    CATEGORIA  VARCHAR(1) NOT NULL,
    GRUPO      VARCHAR(1) NOT NULL,
    MODALIDADE VARCHAR(2) NOT NULL,
    ELEMENTO   VARCHAR(2) NOT NULL,
    DESDOBRO   VARCHAR(2) NOT NULL,
    NOME       VARCHAR(60) NOT NULL,
    CATEC      VARCHAR(12),
    COD_TCE    VARCHAR(20),
    CONSTRAINT PK_TABCATEC PRIMARY KEY (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)
);

CREATE TABLE TABFUNCAO (
    FUNCAO VARCHAR(2) NOT NULL,
    NOME   VARCHAR(60),
    CONSTRAINT PK_TABFUNCAO PRIMARY KEY (FUNCAO)
);

CREATE TABLE TABSUBFUNCAO (
    SUBFUNCAO VARCHAR(3) NOT NULL,
    NOME      VARCHAR(60),
    CONSTRAINT PK_TABSUBFUNCAO PRIMARY KEY (SUBFUNCAO)
);

CREATE TABLE TABPROGRAMA (
    PROGRAMA VARCHAR(4) NOT NULL,
    NOME     VARCHAR(60),
    CONSTRAINT PK_TABPROGRAMA PRIMARY KEY (PROGRAMA)
);

-- Projects / activities (PROJATIV) and their actions.
CREATE TABLE TABACAO (
    PROJATIV VARCHAR(4) NOT NULL,
    ACAO     VARCHAR(4) NOT NULL,
    NOME     VARCHAR(60),
    CONSTRAINT PK_TABACAO PRIMARY KEY (PROJATIV, ACAO)
);

-- Logo printed on the report of the viewer (one row, image bytes).
CREATE TABLE LOGO (
    CODIGO INTEGER NOT NULL,
    LOGO   BLOB SUB_TYPE BINARY,
    CONSTRAINT PK_LOGO PRIMARY KEY (CODIGO)
);

-- ---------------------------------------------------------------------------------------------
-- Court chart of accounts, loaded by the program from the chart files of the court
-- ---------------------------------------------------------------------------------------------

-- Court groups. TIPO: kind of group: R revenue accounts, D expense accounts, V court group and
-- court code pairs, P unpaid-commitment groups.
CREATE TABLE KARVO_TIPO (
    CODTIPO   VARCHAR(5) NOT NULL,
    DESC_TIPO VARCHAR(150),
    TIPO      VARCHAR(1) NOT NULL,
    CONSTRAINT PK_KARVO_TIPO PRIMARY KEY (CODTIPO)
);

CREATE TABLE KARVO_CONPLA (
    CODTIPO       VARCHAR(5) NOT NULL,
    NUM_CONTABIL  VARCHAR(18) NOT NULL,
    DESC_CONTABIL VARCHAR(150),
    CONSTRAINT PK_KARVO_CONPLA PRIMARY KEY (CODTIPO, NUM_CONTABIL),
    CONSTRAINT FK_KARVO_CONPLA_TIPO FOREIGN KEY (CODTIPO) REFERENCES KARVO_TIPO (CODTIPO)
);
CREATE INDEX IX_KARVO_CONPLA_NUM ON KARVO_CONPLA (NUM_CONTABIL);

-- ---------------------------------------------------------------------------------------------
-- Selectable procedures: budget and execution by allocation for a period
-- ---------------------------------------------------------------------------------------------

-- Revenue by allocation for the period DATA_INICIAL .. DATA_FINAL (both inclusive), one row per
-- revenue allocation: ORCADA_INICIAL the budget of the budget law, ORCADA_ATUAL that budget
-- with its alterations, MES the revenue entered in the period (entries of both signs).
SET TERM ^ ;
CREATE PROCEDURE RECEITA_NIVEL (DATA_INICIAL DATE, DATA_FINAL DATE)
RETURNS (
    FICHA          INTEGER,
    ORCADA_INICIAL DOUBLE PRECISION,
    ORCADA_ATUAL   DOUBLE PRECISION,
    MES            DOUBLE PRECISION
)
AS
    DECLARE VARIABLE ALTERACAO DOUBLE PRECISION;
BEGIN
    FOR SELECT R.FICHA,
               COALESCE((SELECT SUM(O.TOTOR) FROM RECORC O WHERE O.FICHA = R.FICHA), 0),
               COALESCE(R.ALTDO, 0),
               COALESCE((SELECT SUM(E.VAREC) FROM RECEIT E
                         WHERE E.FICHA = R.FICHA
                           AND E.DTLAN BETWEEN :DATA_INICIAL AND :DATA_FINAL), 0)
        FROM RECDIS R
        ORDER BY R.FICHA
        INTO :FICHA, :ORCADA_INICIAL, :ALTERACAO, :MES
    DO
    BEGIN
        ORCADA_ATUAL = ORCADA_INICIAL + ALTERACAO;
        SUSPEND;
    END
END^
SET TERM ; ^

-- Expense by allocation for the period DATA_INICIAL .. DATA_FINAL (both inclusive), one row per
-- expense allocation: DOTAC the initial appropriation, ALTDO the alterations by decrees of the
-- year of the period dated up to DATA_FINAL, EMPMES / LIQMES / PAGMES what was committed, liquidated
-- and paid in the period (annulments included with their sign).
SET TERM ^ ;
CREATE PROCEDURE DESPESA_NIVEL (DATA_INICIAL DATE, DATA_FINAL DATE)
RETURNS (
    FICHA  INTEGER,
    DOTAC  DOUBLE PRECISION,
    ALTDO  DOUBLE PRECISION,
    EMPMES DOUBLE PRECISION,
    LIQMES DOUBLE PRECISION,
    PAGMES DOUBLE PRECISION
)
AS
BEGIN
    FOR SELECT D.FICHA,
               COALESCE(D.DOTAC, 0),
               COALESCE((SELECT SUM(A.VALOR) FROM DESALD A
                         INNER JOIN CADDECRETO C ON C.DECRETO = A.DECRETO
                         WHERE A.FICHA = D.FICHA
                           AND C.DTLAN <= :DATA_FINAL
                           AND EXTRACT(YEAR FROM C.DTLAN) = EXTRACT(YEAR FROM :DATA_FINAL)), 0),
               COALESCE((SELECT SUM(E.VADEM) FROM DESPES E
                         WHERE E.FICHA = D.FICHA
                           AND E.DATAE BETWEEN :DATA_INICIAL AND :DATA_FINAL), 0),
               COALESCE((SELECT SUM(L.VALOR) FROM DESLIQ L
                         INNER JOIN DESPES E ON E.PKEMP = L.PKEMP
                         WHERE E.FICHA = D.FICHA
                           AND L.DATAE BETWEEN :DATA_INICIAL AND :DATA_FINAL), 0),
               COALESCE((SELECT SUM(P.VALOR) FROM DESPAG P
                         INNER JOIN DESPES E ON E.PKEMP = P.PKEMP
                         WHERE E.FICHA = D.FICHA
                           AND P.DTPAG BETWEEN :DATA_INICIAL AND :DATA_FINAL), 0)
        FROM DESDIS D
        ORDER BY D.FICHA
        INTO :FICHA, :DOTAC, :ALTDO, :EMPMES, :LIQMES, :PAGMES
    DO
        SUSPEND;
END^
SET TERM ; ^
