#!/usr/bin/env python3
"""Writes the seed data of the sample exercise databases.

    sample/data.sql           exercise 2009 (the current exercise of the sample installation)
    sample/data-previous.sql  exercise 2008 (the previous exercise), a smaller set

Both run after sample/schema.sql on an empty database. The figures are small and round so that
a reader can check the generated document by hand; sample/README.md lists them.

Usage: make_sample_data.py [--check]   (--check fails when the committed files differ)
"""

import sys
from pathlib import Path

SAMPLE_DIR = Path(__file__).resolve().parent.parent

# ------------------------------------------------------------------------------------------------
# SQL text helpers
# ------------------------------------------------------------------------------------------------


def lit(value):
    """SQL literal of a Python value: None, int, float (two decimals), str (quotes doubled)."""
    if value is None:
        return "NULL"
    if isinstance(value, bool):
        raise TypeError("no booleans in this schema")
    if isinstance(value, int):
        return str(value)
    if isinstance(value, float):
        return f"{value:.2f}"
    if isinstance(value, Date):
        return f"'{value}'"
    if isinstance(value, Hex):
        return f"x'{value.text}'"
    return "'" + str(value).replace("'", "''") + "'"


class Date:
    """A date written as Firebird reads it in dialect 3: 'DD.MM.YYYY'."""

    def __init__(self, day, month, year):
        self.day, self.month, self.year = day, month, year

    def __str__(self):
        return f"{self.day:02d}.{self.month:02d}.{self.year:04d}"


class Hex:
    def __init__(self, data):
        self.text = data.hex().upper()
        # The sample installer shifts every 2008 and 2009 in the script to the years asked for.
        if "2008" in self.text or "2009" in self.text:
            raise SystemExit("binary literal contains a year-like text: change the image")


def d(day, month, year):
    return Date(day, month, year)


class Script:
    def __init__(self, header):
        self.lines = [header.rstrip("\n"), ""]

    def section(self, title, *notes):
        self.lines.append("")
        self.lines.append("-- " + "-" * 93)
        self.lines.append(f"-- {title}")
        for note in notes:
            self.lines.append(f"-- {note}")
        self.lines.append("-- " + "-" * 93)

    def comment(self, text):
        self.lines.append(f"-- {text}")

    def insert(self, table, row):
        cols = ", ".join(row.keys())
        vals = ", ".join(lit(v) for v in row.values())
        self.lines.append(f"INSERT INTO {table} ({cols}) VALUES ({vals});")

    def text(self):
        return "\n".join(self.lines) + "\n"


def amount(x):
    return float(x)


# ------------------------------------------------------------------------------------------------
# Shared reference data
# ------------------------------------------------------------------------------------------------

ENTITIES = [
    # EMPRESA, NOME, TIPO (1 executive, 2 legislative, 8 pension scheme), ADM, CNPJ
    (1, "Prefeitura Municipal de São João do Veraval", 1, "D", "12.345.678/0001-90"),
    (2, "Câmara Municipal de São João do Veraval", 2, "D", "12.345.679/0001-34"),
    (3, "Instituto de Previdência de São João do Veraval", 8, "I", "12.345.680/0001-59"),
]


def client_row(year):
    return {
        "CGC": "12.345.678/0001-90",
        "CLNT1": "Município de São João do Veraval",
        "CLNT2": "Prefeitura Municipal de São João do Veraval",
        "CLNT3": "Estado do Rio Verde",
        "CID": "São João do Veraval",
        "ENDERE": "Praça da Matriz, 100",
        "MEXER": str(year),
        "CADAUT": "N",
        "EMPREQ": "N",
        "PRE": "Prefeito Municipal",
        "PREN": "José Antônio Ribeiro",
        "DFI": "Diretor de Finanças",
        "DFIN": "Cláudia Regina Fagundes",
        "TES": "Tesoureiro",
        "TESN": "Luís Fernando Simões",
        "CON": "Contadora",
        "CONN": "Maria da Conceição Araújo",
        "TIMB": "S",
        "VIEM": 1,
        "TIPIMP": "LA",
        "EST": "RV",
        "ESTADO": "Rio Verde",
        "CPFPRE": "123.456.789-09",
        "CPFCON": "987.654.321-00",
        "EMPRESA": 1,
        "RESTO": "S",
        "RODAPE": "Praça da Matriz, 100 - Centro - São João do Veraval - RV",
        "BLOQBANCO": "N",
        "BLOQNOME": None,
        "BLOQMSG": None,
    }


FUNCTIONS = [
    ("01", "Legislativa"),
    ("04", "Administração"),
    ("09", "Previdência Social"),
    ("10", "Saúde"),
    ("12", "Educação"),
    ("15", "Urbanismo"),
    ("22", "Indústria"),
    ("28", "Encargos Especiais"),
]
SUBFUNCTIONS = [
    ("031", "Ação Legislativa"),
    ("122", "Administração Geral"),
    ("272", "Previdência do Regime Estatutário"),
    ("301", "Atenção Básica"),
    ("361", "Ensino Fundamental"),
    ("365", "Educação Infantil"),
    ("451", "Infra-Estrutura Urbana"),
    ("661", "Promoção Industrial"),
    ("843", "Serviço da Dívida Interna"),
]
PROGRAMMES = [
    ("0001", "Processo Legislativo"),
    ("0002", "Gestão Administrativa"),
    ("0003", "Ensino Fundamental de Qualidade"),
    ("0004", "Saúde para Todos"),
    ("0005", "Previdência Municipal"),
    ("0006", "Cidade Melhor"),
    ("0007", "Encargos Especiais"),
    ("0008", "Desenvolvimento Econômico"),
]
ACTIONS = [
    ("0001", "0001", "Amortização da Dívida Contratual"),
    ("1001", "0001", "Pavimentação de Vias Urbanas"),
    ("2001", "0001", "Manutenção da Câmara Municipal"),
    ("2002", "0001", "Manutenção da Administração"),
    ("2003", "0001", "Manutenção do Ensino Fundamental"),
    ("2004", "0001", "Manutenção da Atenção Básica"),
    ("2005", "0001", "Pagamento de Benefícios Previdenciários"),
    ("2006", "0001", "Administração do Instituto de Previdência"),
    ("2007", "0001", "Incentivo à Instalação de Indústrias"),
]
CATEGORIES = [
    ("3.1.90.01.00", "Aposentadorias e Reformas"),
    ("3.1.90.11.00", "Vencimentos e Vantagens Fixas - Pessoal Civil"),
    ("3.1.91.13.00", "Obrigações Patronais - Intra-Orçamentárias"),
    ("3.3.90.30.00", "Material de Consumo"),
    ("3.3.90.39.00", "Outros Serviços de Terceiros - Pessoa Jurídica"),
    ("3.3.90.48.00", "Outros Auxílios Financeiros a Pessoas Físicas"),
    ("4.4.90.51.00", "Obras e Instalações"),
    ("4.6.90.71.00", "Principal da Dívida Contratual Resgatado"),
]

# ------------------------------------------------------------------------------------------------
# Exercise 2009
# ------------------------------------------------------------------------------------------------

YEAR = 2009

# ------------------------------------------------------------------------------------------------
# Function/subfunction, deduction, education and health figures
# ------------------------------------------------------------------------------------------------
#
# The database rows above already give every function/subfunction pair, both deduction kinds and
# the education and health allocations their figures. What they lack is added here: a revenue
# cancellation under the education group and the manual-entry file of health expenses, whose
# codes 4.10, 4.20 and 4.30 the health figures read instead of the database.

# Education revenue (court group 105 / 6.00, ficha 4): an entry reversed in April.
EDUCATION_REVENUE_EXTRA = [
    (4, d(18, 4, YEAR), -80, "Estorno de transferência do FUNDEB lançada a maior"),
]

HEALTH_FILE = "KARVO_DespesaSaude2009.xml"
HEALTH_CODES = [
    ("4.10", "Recursos do Sistema Único de Saúde - SUS"),
    ("4.20", "Recursos de Operações de Crédito"),
    ("4.30", "Outros Recursos"),
]


def health_expense_line(entity, month, code):
    """(initial budget, updated budget, liquidated, annulled) typed for one entity, month and code.

    Only the executive (entity 1) has health lines. SUS money (4.10): budget 18000.00, raised to
    20000.00 from April; 1500.00 liquidated a month (1600.00 in June), 100.00 annulled in April.
    Credit operations (4.20): budget 12000.00, 3000.00 liquidated in March, 50.00 annulled in May.
    Other money (4.30): budget 6000.00, 500.00 liquidated a month.
    """
    if entity != 1:
        return 0, 0, 0, 0
    if code == "4.10":
        return 18000, 20000 if month >= 4 else 18000, 1600 if month == 6 else 1500, 100 if month == 4 else 0
    if code == "4.20":
        return 12000, 12000, 3000 if month == 3 else 0, 50 if month == 5 else 0
    return 6000, 6000, 500, 0


def health_expense_file():
    """The health expense file as its manual-entry window saves it: per entity, month by month, the
    three codes within each month."""
    fields = [("ENTIDADE", "i4", None), ("CODIGO", "string", 6), ("NOME", "string", 100),
              ("BIMESTRE", "string", 20), ("VALORLIQUIDADO", "r8", None), ("VALORANULADO", "r8", None),
              ("VALORORCADOINICIAL", "r8", None), ("VALORORCADOATUAL", "r8", None)]
    lines = ['<?xml version="1.0" encoding="UTF-8" standalone="yes"?>', '<DATAPACKET Version="2.0">',
             "  <METADATA>", "    <FIELDS>"]
    for name, kind, width in fields:
        size = f' WIDTH="{width}"' if width else ""
        lines.append(f'      <FIELD attrname="{name}" fieldtype="{kind}"{size}/>')
    lines += ["    </FIELDS>", "    <PARAMS/>", "  </METADATA>", "  <ROWDATA>"]
    for entity, *_rest in ENTITIES:
        for month in range(1, 13):
            for code, name in HEALTH_CODES:
                initial, updated, liquidated, annulled = health_expense_line(entity, month, code)
                lines.append(f'    <ROW ENTIDADE="{entity}" CODIGO="{code}" NOME="{name}" BIMESTRE="{month:02d}"'
                             f' VALORLIQUIDADO="{liquidated}" VALORANULADO="{annulled}"'
                             f' VALORORCADOINICIAL="{initial}" VALORORCADOATUAL="{updated}"/>')
    lines += ["  </ROWDATA>", "</DATAPACKET>"]
    return "\n".join(lines) + "\n"


# Revenue allocations: FICHA, CODRE, LEGIS, TIPO, EMPRESA, VINGRUPO, BALCO_TCE, GRUPO_TCE,
# COD_TCE, TOTOR (budget), monthly entry on the 15th (None: entries listed in REVENUE_EXTRA).
REVENUE = [
    (1, "1112.02.00", "Imposto Predial e Territorial Urbano - IPTU", "OR", 1, "001",
     "1.1.12.02.00", None, None, 12000, 1000),
    (2, "1113.05.00", "Imposto sobre Serviços de Qualquer Natureza - ISSQN", "OR", 1, "001",
     "1.1.13.05.00", None, None, 24000, 2000),
    (3, "1721.01.02", "Cota-Parte do Fundo de Participação dos Municípios - FPM", "OR", 1, "001",
     "1.7.21.01.02", None, None, 60000, 5000),
    (4, "1724.01.00", "Transferências de Recursos do FUNDEB", "FU", 1, "005",
     "1.7.24.01.00", "105", "6.00", 36000, 3000),
    (5, "1721.33.00", "Transferências de Recursos do SUS - Atenção Básica", "SD", 1, "003",
     "1.7.21.33.00", "106", "1.10", 18000, 1500),
    (6, "1325.00.00", "Remuneração de Depósitos Bancários", "OR", 1, "001",
     "1.3.25.00.00", None, None, 1000, 80),
    (7, "2115.00.00", "Operação de Crédito Interna - Pavimentação", "OR", 1, "001",
     "2.1.15.00.00", "009", "1.10", 50000, None),
    (8, "9721.01.02", "Dedução da Receita do FPM para Formação do FUNDEB", "OR", 1, "005",
     "9.7.21.01.02", "110", "1.00", -12000, -1000),
    (9, "3100.00.00", "Superávit Financeiro do Exercício Anterior", "OR", 1, "001",
     "3.1.00.00.00", None, None, 0, None),
    (10, "3200.00.00", "Superávit Financeiro Verificado no Balanço de 2008", "OR", 1, "001",
     "3.2.00.00.00", None, None, 0, None),
    (21, "1210.29.07", "Contribuição do Servidor ao RPPS", "OR", 3, "004",
     "1.2.10.29.07", None, None, 9600, 800),
    (22, "7210.29.01", "Contribuição Patronal ao RPPS - Intra-Orçamentária", "OR", 3, "004",
     "7.2.10.29.01", None, None, 14400, 1200),
    (23, "7990.00.00", "Aporte para Cobertura de Insuficiência Financeira do RPPS", "OR", 3, "004",
     "7.9.90.00.00", "107", "1.110", 6000, 500),
]
# Further entries: FICHA, date, amount, history.
REVENUE_EXTRA = [
    (1, d(22, 4, YEAR), -50, "Cancelamento de lançamento de IPTU"),
    (7, d(20, 4, YEAR), 50000, "Liberação da operação de crédito"),
    (9, d(16, 3, YEAR), 10000, "Superávit financeiro utilizado - Decreto 2"),
    (23, d(24, 4, YEAR), -100, "Estorno de aporte lançado em duplicidade"),
    (10, d(2, 3, YEAR), 15000, "Superávit financeiro apurado no balanço do exercício anterior"),
] + EDUCATION_REVENUE_EXTRA

# Expense allocations. Units (CODLO = PODER.ORGAO.UNIDADE):
UNITS = {
    "adm": ("01", "002", "01"),   # Prefeitura - Secretaria de Administração
    "edu": ("01", "003", "01"),   # Prefeitura - Secretaria de Educação
    "sau": ("01", "005", "01"),   # Prefeitura - Secretaria de Saúde
    "obr": ("01", "006", "01"),   # Prefeitura - Secretaria de Obras
    "cam": ("02", "001", "01"),   # Câmara Municipal
    "prv": ("01", "004", "01"),   # Instituto de Previdência
}

# FICHA, EMPRESA, unit, CFPRO (FF.SSS.PPPP.AAAA.BBBB), CATEC, TIPO, VINGRUPO, DOTAC,
# GRUPO_TCE, COD_TCE, monthly commitment (liquidated on the 10th and paid on the 20th of the
# month it was made, unless MONTH_OVERRIDES says otherwise), commitment kind.
EXPENSE = [
    (101, 1, "adm", "04.122.0002.2002.0001", "3.1.90.11.00", "OR", "001", 120000, None, None, 10000, "ES"),
    (102, 1, "adm", "04.122.0002.2002.0001", "3.3.90.30.00", "OR", "001", 24000, None, None, 2000, "OR"),
    (103, 1, "edu", "12.361.0003.2003.0001", "3.1.90.11.00", "FM", "002", 60000, "205", "1.10", 5000, "ES"),
    (104, 1, "edu", "12.361.0003.2003.0001", "3.3.90.30.00", "EF", "002", 12000, "205", "1.20", 1000, "OR"),
    (105, 1, "sau", "10.301.0004.2004.0001", "3.1.90.11.00", "SD", "003", 36000, "206", "1.11", 3000, "ES"),
    (106, 1, "sau", "10.301.0004.2004.0001", "3.3.90.30.00", "SD", "003", 12000, "206", "1.20", 1000, "OR"),
    (107, 1, "adm", "04.122.0002.2002.0001", "3.1.91.13.00", "OR", "001", 14400, None, None, 1200, "ES"),
    (108, 1, "adm", "28.843.0007.0001.0001", "4.6.90.71.00", "OR", "001", 24000, "210", "1.10", 2000, "OR"),
    (109, 1, "adm", "28.843.0007.0001.0001", "4.6.90.71.00", "OR", "001", 0, "210", "1.10", None, "OR"),
    (110, 1, "obr", "15.451.0006.1001.0001", "4.4.90.51.00", "OR", "001", 30000, "204", "1.10", None, "GL"),
    (111, 1, "adm", "22.661.0008.2007.0001", "3.3.90.48.00", "OR", "001", 6000, "211", "1.00", 500, "OR"),
    (201, 2, "cam", "01.031.0001.2001.0001", "3.1.90.11.00", "OR", "001", 48000, None, None, 4000, "ES"),
    (202, 2, "cam", "01.031.0001.2001.0001", "3.3.90.39.00", "OR", "001", 6000, None, None, 500, "OR"),
    (301, 3, "prv", "09.272.0005.2005.0001", "3.1.90.01.00", "OR", "004", 24000, "207", "1.10", 2000, "ES"),
    (302, 3, "prv", "09.122.0005.2006.0001", "3.3.90.39.00", "OR", "004", 3600, "207", "1.20", 300, "OR"),
]
# Allocations that carry the unpaid commitments of earlier exercises (extra-budgetary, BALCO
# 321101): FICHA, EMPRESA, unit, GRUPO_TCE, COD_TCE.
CARRIED_ALLOCATIONS = [
    (190, 1, "adm", "01", "1.100.300"),
    (390, 3, "prv", "01", "1.200.100"),
]

# Month overrides of the regular monthly commitment: (FICHA, month) -> dict with
#   commit: committed amount, annul: (day, amount) annulment of the commitment,
#   liq: list of (day, amount) liquidations (negative = annulled liquidation),
#   pay: list of (day, amount) payments.
MONTH_OVERRIDES = {
    (102, 3): {"commit": 2000, "annul": (25, -300), "liq": [(26, 1700)], "pay": [(27, 1700)]},
    (102, 4): {"commit": 2000, "liq": [(10, 2000), (12, -100)], "pay": [(20, 1900)]},
    (104, 3): {"commit": 1000, "liq": [(10, 1000), (12, -150)], "pay": [(20, 850)]},
    (106, 4): {"commit": 1000, "liq": [(10, 1000), (12, -150)], "pay": [(20, 850)]},
    (108, 4): {"commit": 2000, "annul": (8, -300), "liq": [(10, 1700)], "pay": [(20, 1700)]},
    (111, 3): {"commit": 500, "liq": [(10, 500), (12, -40)], "pay": [(20, 460)]},
    # A debt amortisation liquidation partly annulled in May.
    (108, 5): {"commit": 2000, "liq": [(10, 2000), (12, -200)], "pay": [(20, 1800)]},
    (202, 4): {"commit": 500, "annul": (8, -100), "liq": [(10, 400)], "pay": [(20, 400)]},
    # December: left unpaid at the end of the exercise (inscribed in FRESPA below).
    (102, 12): {"commit": 2000, "liq": [(10, 2000)], "pay": [(20, 1500)]},
    (104, 12): {"commit": 1000, "liq": [], "pay": []},
    (106, 12): {"commit": 1000, "liq": [], "pay": []},
}
# Commitments outside the monthly pattern: FICHA, date, amount, kind, sub-commitments
# [(NUMSUB, liquidation date, amount, payment date)], annulment (date, amount) or None.
SINGLE_COMMITMENTS = [
    # Special credit opened by decree 2 for debt amortisation: allocation without budget.
    (109, d(17, 3, YEAR), 5000, "OR", [(1, d(18, 3, YEAR), 5000, d(20, 3, YEAR))], None),
    (109, d(6, 4, YEAR), 5000, "OR", [(1, d(10, 4, YEAR), 5000, d(20, 4, YEAR))], None),
    # Paving work: one global commitment, two measured parts.
    (110, d(2, 3, YEAR), 30000, "GL",
     [(1, d(20, 4, YEAR), 10000, d(20, 4, YEAR)), (2, d(19, 6, YEAR), 10000, d(19, 6, YEAR))], None),
    # A commitment of kind RD and its annulment: left out of every court figure.
    (102, d(9, 3, YEAR), 700, "RD", [(1, d(10, 3, YEAR), 500, d(20, 3, YEAR))], (d(11, 3, YEAR), -200)),
]

# Commitments whose liquidation was partly annulled, the unliquidated rest annulled as well:
# FICHA, date, amount, liquidation (date, amount), annulled liquidation (date, amount),
# annulled commitment (date, amount), payment (date, amount).
PARTLY_ANNULLED = [
    # Legislative services in May: 800.00 liquidated, 150.00 of it annulled, 650.00 paid.
    (202, d(6, 5, YEAR), 800, (d(11, 5, YEAR), 800), (d(13, 5, YEAR), -150), (d(14, 5, YEAR), -150),
     (d(22, 5, YEAR), 650)),
]

# Budget decrees: DECRETO, date, description, [(FICHA, amount)].
DECREES = [
    (1, d(10, 3, YEAR), "Crédito suplementar - Câmara Municipal", [(202, 1200)]),
    (2, d(16, 3, YEAR), "Crédito especial - amortização de dívida e suplementação de pessoal",
     [(109, 10000), (101, 6000)]),
    (3, d(14, 4, YEAR), "Crédito suplementar - pessoal do ensino fundamental", [(103, 2400)]),
]

# Unpaid commitments of 2008 carried into 2009: PKEMP, NEMPG (2008 number), FICHA, date, amount,
# CFPRO_ANT, CATEC_ANT, PKEMPR (key of the 2008 inscription), GRUPO_TCE, COD_TCE,
# liquidation (date, amount) or None, payments [(date, amount)], annulment (PKEMP, date, amount).
CARRIED = [
    (1001, 845, 190, d(14, 11, 2008), 4000, "12.361.0003.2003.0001", "3.3.90.30.00", 8101, "01",
     "1.100.300", (d(10, 12, 2008), 4000), [(d(20, 3, YEAR), 2500)], (1003, d(25, 3, YEAR), -500)),
    (1002, 912, 190, d(1, 12, 2008), 3000, "10.301.0004.2004.0001", "3.3.90.30.00", 8102, "01",
     "1.100.300", (d(10, 3, YEAR), 2800), [(d(15, 4, YEAR), 2800)], (1004, d(5, 4, YEAR), -200)),
    (1005, 930, 390, d(5, 12, 2008), 1500, "09.272.0005.2005.0001", "3.1.90.01.00", 8103, "01",
     "1.200.100", (d(10, 12, 2008), 1500), [(d(20, 1, YEAR), 1500)], None),
    # Carried without any movement in 2009, for the inscription figures of earlier exercises:
    # asset-sale (06 / 1.10) and personnel (07 / 1.00) restos not processed, an unprocessed
    # education one and a processed health one.
    (1006, 950, 190, d(10, 12, 2008), 1200, "12.361.0003.2003.0001", "4.4.90.51.00", 8104, "06", "1.10",
     None, [], None),
    (1007, 951, 190, d(11, 12, 2008), 800, "12.361.0003.2003.0001", "3.1.90.11.00", 8105, "07", "1.00",
     None, [], None),
    (1008, 952, 190, d(12, 12, 2008), 600, "12.361.0003.2003.0001", "3.3.90.30.00", 8106, "01",
     "1.100.300", None, [], None),
    (1009, 953, 190, d(15, 11, 2008), 450, "10.301.0004.2004.0001", "3.3.90.30.00", 8107, "01",
     "1.100.300", (d(10, 12, 2008), 450), [], None),
]
# Inscriptions of 2008 (carried rows of FRESPA): PKEMP, NEMPG, PROCESSADO, NPROCESSADO, CFPRO,
# EMPRESA.
INSCRIPTIONS_2008 = [
    (8101, 845, 4000, 0, "12.361.0003.2003.0001", 1),
    (8102, 912, 0, 3000, "10.301.0004.2004.0001", 1),
    (8103, 930, 1500, 0, "09.272.0005.2005.0001", 3),
    (8104, 950, 0, 1200, "12.361.0003.2003.0001", 1),
    (8105, 951, 0, 800, "12.361.0003.2003.0001", 1),
    (8106, 952, 0, 600, "12.361.0003.2003.0001", 1),
    (8107, 953, 450, 0, "10.301.0004.2004.0001", 1),
]

# Cash and bank accounts: CONTA, NOME, BALCO, TIPO, EMPRESA, SALDOINICIAL, monthly money in
# (DEBIT, on the 15th), monthly money out (CREDI, on the 28th), single movements
# [(date, DEBIT, CREDI)].
CASH_ACCOUNTS = [
    (1, "Caixa Geral", "311101", "CX", 1, 0, 1000, 800, []),
    (2, "Banco do Brasil - Movimento", "311201", "BM", 1, 0, 20000, 19000, []),
    (3, "Banco do Brasil - FUNDEB 60%", "311301", "FU", 1, 0, 3000, 2500, []),
    (4, "Banco do Brasil - FUNDEB 40%", "311302", "FA", 1, 0, 0, 0, [(d(15, 1, YEAR), 1000, 0)]),
    (5, "Caixa Econômica - Alienação de Bens", "311303", "AA", 1, 25000, 0, 0,
     [(d(20, 4, YEAR), 0, 10000), (d(19, 6, YEAR), 0, 10000)]),
    (6, "Aplicações Financeiras da Prefeitura", "311401", "BM", 1, 0, 0, 0, [(d(5, 1, YEAR), 5000, 0)]),
    (7, "Banco do Brasil - Câmara Municipal", "311202", "BM", 2, 0, 5000, 4500, []),
    (8, "Banco do Brasil - Previdência", "311203", "PR", 3, 0, 2500, 2300, []),
    (9, "Aplicações Financeiras do RPPS", "311501", "PR", 3, 0, 1000, 0, []),
]

CHART = [
    ("311000", "Disponível"),
    ("311100", "Caixa"),
    ("311200", "Bancos Conta Movimento"),
    ("311300", "Bancos Contas Vinculadas"),
    ("311400", "Aplicações Financeiras"),
    ("311500", "Aplicações Financeiras do RPPS"),
    ("312100", "Créditos em Circulação"),
    ("312200", "Valores em Trânsito"),
    ("313100", "Haveres Financeiros"),
    ("321100", "Restos a Pagar"),
    ("321101", "Restos a Pagar de Exercícios Anteriores"),
    ("323200", "Depósitos de Diversas Origens"),
    ("333100", "Investimentos do RPPS"),
    ("341100", "Dívida Contratual Interna"),
    ("341101", "Financiamento de Pavimentação"),
    ("342100", "Parcelamentos"),
    ("342101", "Parcelamento de Débitos com o INSS"),
    ("342102", "Parcelamento de Débitos com o FGTS"),
    ("342103", "Parcelamento de Débitos com o PASEP"),
    ("342201", "Precatórios"),
    ("342401", "Outras Dívidas Consolidadas"),
    ("343100", "Provisões Matemáticas Previdenciárias"),
    ("343101", "Provisão para Benefícios Concedidos"),
]

# Daily accounting movements: (date, BALCO, DEBIT, CREDI, EMPRESA, history). Monthly ones added
# in build_2009.
LEDGER = [
    (d(10, 3, YEAR), "342101", 0, 5000, 1, "Parcelamento de débitos com o INSS"),
    (d(12, 3, YEAR), "342103", 0, 1000, 1, "Parcelamento de débitos com o PASEP"),
    (d(18, 3, YEAR), "342401", 0, 1200, 1, "Reconhecimento de dívida"),
    (d(10, 4, YEAR), "342102", 0, 3000, 1, "Parcelamento de débitos com o FGTS"),
    (d(15, 4, YEAR), "342201", 0, 800, 1, "Inscrição de precatórios"),
    (d(20, 4, YEAR), "341101", 0, 50000, 1, "Contratação do financiamento de pavimentação"),
    (d(31, 1, YEAR), "343101", 0, 20000, 3, "Reavaliação atuarial"),
    (d(31, 1, YEAR), "343100", 0, 999, 3, "Lançamento na conta sintética (fora dos anexos)"),
    (d(30, 4, YEAR), "343101", 0, 5000, 3, "Atualização das provisões"),
    (d(15, 3, YEAR), "342201", 0, 600, 3, "Precatórios previdenciários"),
    (d(10, 3, YEAR), "313101", 400, 0, 3, "Créditos a receber do RPPS"),
    (d(10, 4, YEAR), "323201", 0, 300, 3, "Depósitos de terceiros"),
]

CONTRACTORS = {"ES": 1, "OR": 2, "GL": 3, "RD": 2, "AN": 2}


def tiny_logo_png():
    """A 24 x 24 crest (blue field, gold band) as PNG bytes, built without extra libraries."""
    import struct
    import zlib

    width = height = 24
    rows = []
    for y in range(height):
        row = bytearray([0])
        for x in range(width):
            if 9 <= y <= 14:
                row += bytes((0xD4, 0xA0, 0x17))
            elif x in (0, width - 1) or y in (0, height - 1):
                row += bytes((0x0B, 0x2E, 0x5C))
            else:
                row += bytes((0x1F, 0x5F, 0xAF))
        rows.append(bytes(row))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def add_code_tables(s):
    s.section("Host code tables")
    for code, name in FUNCTIONS:
        s.insert("TABFUNCAO", {"FUNCAO": code, "NOME": name})
    for code, name in SUBFUNCTIONS:
        s.insert("TABSUBFUNCAO", {"SUBFUNCAO": code, "NOME": name})
    for code, name in PROGRAMMES:
        s.insert("TABPROGRAMA", {"PROGRAMA": code, "NOME": name})
    for projativ, action, name in ACTIONS:
        s.insert("TABACAO", {"PROJATIV": projativ, "ACAO": action, "NOME": name})
    for catec, name in CATEGORIES:
        c, g, m, e, u = catec.split(".")
        s.insert("TABCATEC", {"CATEGORIA": c, "GRUPO": g, "MODALIDADE": m, "ELEMENTO": e,
                              "DESDOBRO": u, "NOME": name, "CATEC": catec, "COD_TCE": catec})


def add_client_and_entities(s, year):
    s.section("Client record and entities")
    s.insert("CADCLI", client_row(year))
    for code, name, kind, adm, cnpj in ENTITIES:
        s.insert("TABEMPRESA", {"EMPRESA": code, "NOME": name, "TIPO": kind, "ADM": adm, "CNPJ": cnpj})


def expense_allocation_row(ficha, entity, unit, cfpro, catec, kind, vingrupo, dotac, grupo, cod,
                           balco=None, extra="N", alterations=0.0):
    poder, orgao, unidade = UNITS[unit]
    row = {
        "FICHA": ficha,
        "PODER": poder,
        "ORGAO": orgao,
        "UNIDADE": unidade,
        "FUNCAO": cfpro[0:2] if cfpro else None,
        "SUBFUNCAO": cfpro[3:6] if cfpro else None,
        "PROGRAMA": cfpro[7:11] if cfpro else None,
        "PROJATIV": cfpro[12:16] if cfpro else None,
        "ACAO": cfpro[17:21] if cfpro else None,
        "CATEGORIA": catec[0] if catec else None,
        "GRUPO": catec[2] if catec else None,
        "MODALIDADE": catec[4:6] if catec else None,
        "ELEMENTO": catec[7:9] if catec else None,
        "DESDOBRO": catec[10:12] if catec else None,
        "TIPO": kind,
        "VINGRUPO": vingrupo,
        "VINCODIGO": "000",
        "BALCO": balco,
        "DOTAC": amount(dotac),
        "ALTDO": amount(alterations),
        "TIPOORC": "O" if extra == "N" else None,
        "CODLO": f"{poder}.{orgao}.{unidade}",
        "CFPRO": cfpro,
        "CATEC": catec,
        "EXTRA": extra,
        "ESPECIAL": "S" if (extra == "N" and dotac == 0) else "N",
        "BALCO_TCE": catec if extra == "N" else None,
        "RESTOS": "S" if extra == "S" else "N",
        "EMPRESA": entity,
        "GRUPO_TCE": grupo,
        "COD_TCE": cod,
    }
    return row


class Execution:
    """Numbers commitments, sub-commitments, liquidations and payments of one database."""

    def __init__(self, script):
        self.s = script
        self.pkemp = 0
        self.pkliq = 0
        self.pkpag = 0

    def next_pkemp(self):
        self.pkemp += 1
        return self.pkemp

    def commitment(self, pkemp, nempg, ficha, date, value, kind, alloc, extra_cols=None):
        row = {
            "PKEMP": pkemp,
            "NEMPG": nempg,
            "TPEM": kind,
            "DATAE": date,
            "TIPO": alloc.get("TIPO"),
            "FICHA": ficha,
            "VADEM": amount(value),
            "CATEGORIA": alloc.get("CATEGORIA"),
            "GRUPO": alloc.get("GRUPO"),
            "MODALIDADE": alloc.get("MODALIDADE"),
            "ELEMENTO": alloc.get("ELEMENTO"),
            "DESDOBRO": alloc.get("DESDOBRO"),
            "CATEC": alloc.get("CATEC"),
            "CODIF": CONTRACTORS[kind],
            "VINGRUPO": alloc["VINGRUPO"],
            "VINCODIGO": alloc["VINCODIGO"],
        }
        if extra_cols:
            row.update(extra_cols)
        self.s.insert("DESPES", row)

    def sub(self, pkemp, numsub, date, value):
        self.s.insert("DESSUB", {"PKEMP": pkemp, "NUMSUB": numsub, "NUMLIQ": numsub, "DATAE": date,
                                 "VADEM": amount(value)})

    def liquidation(self, pkemp, numsub, date, value):
        self.pkliq += 1
        self.s.insert("DESLIQ", {"PKLIQ": self.pkliq, "PKEMP": pkemp, "NUMSUB": numsub, "DATAE": date,
                                 "VALOR": amount(value)})

    def payment(self, pkemp, numsub, date, value):
        self.pkpag += 1
        self.s.insert("DESPAG", {"PKPAG": self.pkpag, "PKEMP": pkemp, "NUMSUB": numsub, "DTPAG": date,
                                 "VALOR": amount(value)})


def build_2009():
    s = Script(f"""-- Seed data of the sample exercise {YEAR}: the municipality of São João do Veraval.
-- Generated by sample/tools/make_sample_data.py: edit the script, not this file.
-- Runs after schema.sql on an empty database. sample/README.md lists the figures it gives.
-- The court chart (KARVO_TIPO, KARVO_CONPLA) stays empty: the program loads it from the chart
-- files of the court.""")

    add_client_and_entities(s, YEAR)
    add_code_tables(s)

    s.section("Logo")
    s.insert("LOGO", {"CODIGO": 1, "LOGO": Hex(tiny_logo_png())})

    # Revenue ------------------------------------------------------------------------------------
    s.section("Revenue allocations, budget and entries",
              "Regular entries on the 15th of every month.")
    pkrec = 0
    for (ficha, codre, legis, kind, entity, vingrupo, balco_tce, grupo, cod, totor,
         monthly) in REVENUE:
        s.insert("RECDIS", {
            "FICHA": ficha, "CODRE": codre, "LEGIS": legis, "VINGRUPO": vingrupo, "VINCODIGO": "000",
            "TIPO": kind, "TOTOR": amount(totor), "ALTDO": 0.0, "EXTRA": "N", "BALCO_TCE": balco_tce,
            "EMPRESA": entity, "GRUPO_TCE": grupo, "COD_TCE": cod,
        })
        if totor != 0:
            s.insert("RECORC", {"FICHA": ficha, "TOTOR": amount(totor), "EMPRESA": entity})
    for (ficha, _codre, legis, _kind, _entity, *_rest, monthly) in REVENUE:
        if monthly is None:
            continue
        s.comment(f"Ficha {ficha}: {lit(float(monthly))} per month")
        for month in range(1, 13):
            pkrec += 1
            date = d(15, month, YEAR)
            s.insert("RECEIT", {"PKREC": pkrec, "FICHA": ficha, "DTLAN": date, "DTREC": date,
                                "VAREC": amount(monthly), "HISTORICO": f"Arrecadação de {month:02d}/{YEAR}"})
    s.comment("Single entries")
    for ficha, date, value, history in REVENUE_EXTRA:
        pkrec += 1
        s.insert("RECEIT", {"PKREC": pkrec, "FICHA": ficha, "DTLAN": date, "DTREC": date,
                            "VAREC": amount(value), "HISTORICO": history})

    # Expense allocations ------------------------------------------------------------------------
    s.section("Expense allocations, budget, decrees and disbursement schedule")
    alterations = {}
    for _decree, _date, _text, lines in DECREES:
        for ficha, value in lines:
            alterations[ficha] = alterations.get(ficha, 0) + value
    allocations = {}
    for (ficha, entity, unit, cfpro, catec, kind, vingrupo, dotac, grupo, cod, _m, _k) in EXPENSE:
        row = expense_allocation_row(ficha, entity, unit, cfpro, catec, kind, vingrupo, dotac, grupo,
                                     cod, alterations=alterations.get(ficha, 0))
        allocations[ficha] = row
        s.insert("DESDIS", row)
    for ficha, entity, unit, grupo, cod in CARRIED_ALLOCATIONS:
        row = expense_allocation_row(ficha, entity, unit, None, None, None, "001", 0, grupo, cod,
                                     balco="321101", extra="S")
        allocations[ficha] = row
        s.insert("DESDIS", row)
    for (ficha, entity, _unit, _cfpro, _catec, _kind, _v, dotac, *_rest) in EXPENSE:
        if dotac:
            a = allocations[ficha]
            s.insert("DESORC", {"FICHA": ficha, "FUNCAO": a["FUNCAO"], "SUBFUNCAO": a["SUBFUNCAO"],
                                "MODALIDADE": a["MODALIDADE"], "DOTAC": amount(dotac), "EMPRESA": entity})
    for decree, date, text, lines in DECREES:
        s.insert("CADDECRETO", {"DECRETO": decree, "DTLAN": date, "LEI": f"Lei 1.234/{YEAR - 1}",
                                "DESCRICAO": text})
        for ficha, value in lines:
            s.insert("DESALD", {"DECRETO": decree, "FICHA": ficha, "VALOR": amount(value), "TIPO": "S"})
    s.comment("Disbursement schedule: one twelfth of the appropriation per month")
    months = ["VJANEIRO", "VFEVEREIRO", "VMARCO", "VABRIL", "VMAIO", "VJUNHO", "VJULHO", "VAGOSTO",
              "VSETEMBRO", "VOUTUBRO", "VNOVEMBRO", "VDEZEMBRO"]
    for (ficha, _e, _u, _c, _ca, _k, _v, dotac, *_rest) in EXPENSE:
        if not dotac:
            continue
        a = allocations[ficha]
        row = {"FICHA": ficha, "CODLO": a["CODLO"], "PODER": a["PODER"], "ORGAO": a["ORGAO"]}
        for name in months:
            row[name] = amount(dotac / 12)
        s.insert("CRODES", row)

    # Commitments --------------------------------------------------------------------------------
    ex = Execution(s)
    s.section("Commitments of the exercise with their sub-commitments, liquidations and payments",
              "Regular months: commitment on the 5th, liquidation on the 10th, payment on the 20th.")
    inscribed_current = []
    for (ficha, _e, _u, cfpro, _c, _k, _v, _d, _g, _cod, monthly, kind) in EXPENSE:
        if monthly is None:
            continue
        alloc = allocations[ficha]
        for month in range(1, 13):
            plan = MONTH_OVERRIDES.get((ficha, month),
                                       {"commit": monthly, "liq": [(10, monthly)], "pay": [(20, monthly)]})
            pkemp = ex.next_pkemp()
            liqs = plan["liq"]
            pays = plan["pay"]
            paid = sum(v for _day, v in pays)
            extra = {
                "DTLIQ": d(liqs[-1][0], month, YEAR) if liqs else None,
                "DTPAG": d(pays[-1][0], month, YEAR) if pays else None,
                "VAPAG": amount(paid),
            }
            if month == 12 and (ficha, 12) in MONTH_OVERRIDES:
                extra.update({"GRUPO_TCE": "01", "COD_TCE": "1.100.300"})
                liquidated = sum(v for _day, v in liqs)
                inscribed_current.append((pkemp, ficha, liquidated - paid, plan["commit"] - liquidated,
                                          cfpro, alloc["EMPRESA"]))
            ex.commitment(pkemp, pkemp, ficha, d(5, month, YEAR), plan["commit"], kind, alloc, extra)
            liquidated = sum(v for _day, v in liqs)
            if liquidated:
                ex.sub(pkemp, 1, d(liqs[0][0], month, YEAR), liquidated)
            for day, value in liqs:
                ex.liquidation(pkemp, 1, d(day, month, YEAR), value)
            for day, value in pays:
                ex.payment(pkemp, 1, d(day, month, YEAR), value)
            if "annul" in plan:
                day, value = plan["annul"]
                annul = ex.next_pkemp()
                ex.commitment(annul, annul, ficha, d(day, month, YEAR), value, "AN", alloc,
                              {"PKEMPA": pkemp, "DTANULA": d(day, month, YEAR)})
    s.comment("Commitments outside the monthly pattern")
    for ficha, date, value, kind, subs, annulment in SINGLE_COMMITMENTS:
        alloc = allocations[ficha]
        pkemp = ex.next_pkemp()
        ex.commitment(pkemp, pkemp, ficha, date, value, kind, alloc, {
            "DTLIQ": subs[-1][1], "DTPAG": subs[-1][3], "VAPAG": amount(sum(x[2] for x in subs))})
        for numsub, liq_date, liq_value, pay_date in subs:
            ex.sub(pkemp, numsub, liq_date, liq_value)
            ex.liquidation(pkemp, numsub, liq_date, liq_value)
            ex.payment(pkemp, numsub, pay_date, liq_value)
        if annulment:
            annul = ex.next_pkemp()
            ex.commitment(annul, annul, ficha, annulment[0], annulment[1], "AN", alloc,
                          {"PKEMPA": pkemp, "DTANULA": annulment[0]})

    for ficha, date, value, liq, liq_annul, annulment, pay in PARTLY_ANNULLED:
        alloc = allocations[ficha]
        pkemp = ex.next_pkemp()
        ex.commitment(pkemp, pkemp, ficha, date, value, "OR", alloc, {
            "DTLIQ": liq_annul[0], "DTPAG": pay[0], "VAPAG": amount(pay[1])})
        ex.sub(pkemp, 1, liq[0], liq[1] + liq_annul[1])
        ex.liquidation(pkemp, 1, liq[0], liq[1])
        ex.liquidation(pkemp, 1, liq_annul[0], liq_annul[1])
        ex.payment(pkemp, 1, pay[0], pay[1])
        annul = ex.next_pkemp()
        ex.commitment(annul, annul, ficha, annulment[0], annulment[1], "AN", alloc,
                      {"PKEMPA": pkemp, "DTANULA": annulment[0]})

    # Carried commitments ------------------------------------------------------------------------
    s.section("Unpaid commitments of 2008 carried into this exercise",
              "PKEMPR is the key of the commitment in the 2008 inscriptions (FRESPA rows of 2008 below).")
    for (pkemp, nempg, ficha, date, value, cfpro, catec, pkempr, grupo, cod, liq, pays,
         annul) in CARRIED:
        alloc = allocations[ficha]
        carried = {"CFPRO_ANT": cfpro, "CATEC_ANT": catec, "GRUPO_TCE": grupo, "COD_TCE": cod}
        ex.commitment(pkemp, nempg, ficha, date, value, "OR", alloc, dict(carried, **{
            "PKEMPR": pkempr,
            "DTLIQ": liq[0] if liq else None,
            "DTPAG": pays[-1][0] if pays else None,
            "VAPAG": amount(sum(v for _dt, v in pays)),
        }))
        if liq:
            ex.sub(pkemp, 1, liq[0], liq[1])
            ex.liquidation(pkemp, 1, liq[0], liq[1])
        for pay_date, pay_value in pays:
            ex.payment(pkemp, 1, pay_date, pay_value)
        if annul:
            annul_pk, annul_date, annul_value = annul
            ex.commitment(annul_pk, annul_pk, ficha, annul_date, annul_value, "AN", alloc,
                          dict(carried, **{"PKEMPA": pkemp, "DTANULA": annul_date}))

    s.section("Inscriptions of unpaid commitments",
              "2008 rows carried from the previous exercise, 2009 rows made at the end of this one.")
    for pkemp, nempg, processed, unprocessed, cfpro, entity in INSCRIPTIONS_2008:
        s.insert("FRESPA", {"PKEMP": pkemp, "NEMPG": nempg, "PROCESSADO": amount(processed),
                            "NPROCESSADO": amount(unprocessed), "INSC": "S", "EXTRA": "N",
                            "DATAE": d(31, 12, YEAR - 1), "CFPRO_ANT": cfpro, "CFPRO": cfpro,
                            "EMPRESA": entity})
    for pkemp, ficha, processed, unprocessed, cfpro, entity in inscribed_current:
        # Health commitments are inscribed without cash cover ('N'), the others with it ('S').
        insc = "N" if cfpro.startswith("10") else "S"
        s.insert("FRESPA", {"PKEMP": pkemp, "NEMPG": pkemp, "PROCESSADO": amount(processed),
                            "NPROCESSADO": amount(unprocessed), "INSC": insc, "EXTRA": "N",
                            "DATAE": d(31, 12, YEAR), "CFPRO_ANT": cfpro, "CFPRO": cfpro,
                            "EMPRESA": entity})

    # Ledgers ------------------------------------------------------------------------------------
    s.section("Municipal chart of accounts")
    for balco, name in CHART:
        s.insert("CONPLA", {"BALCO": balco, "NOME": name})

    s.section("Cash and bank accounts and their ledger",
              "DEBIT brings money in (on the 15th), CREDI takes it out (on the 28th).")
    pkord = 0
    for (conta, name, balco, kind, entity, opening, money_in, money_out, singles) in CASH_ACCOUNTS:
        s.insert("DESCON", {"CONTA": conta, "NOME": name, "BALCO": balco, "TIPO": kind,
                            "EMPRESA": entity, "SALDOINICIAL": amount(opening)})
    for (conta, name, balco, kind, entity, opening, money_in, money_out, singles) in CASH_ACCOUNTS:
        for month in range(1, 13):
            if money_in:
                pkord += 1
                s.insert("ORDCAI", {"PKORD": pkord, "CONTA": conta, "DTLAN": d(15, month, YEAR),
                                    "DEBIT": amount(money_in), "CREDI": 0.0,
                                    "HISTORICO": f"Entradas de {month:02d}/{YEAR}"})
            if money_out:
                pkord += 1
                s.insert("ORDCAI", {"PKORD": pkord, "CONTA": conta, "DTLAN": d(28, month, YEAR),
                                    "DEBIT": 0.0, "CREDI": amount(money_out),
                                    "HISTORICO": f"Saídas de {month:02d}/{YEAR}"})
        for date, debit, credit in singles:
            pkord += 1
            s.insert("ORDCAI", {"PKORD": pkord, "CONTA": conta, "DTLAN": date, "DEBIT": amount(debit),
                                "CREDI": amount(credit), "HISTORICO": "Movimento avulso"})

    s.section("Daily accounting movements (debt accounts)")
    pkcon = 0
    movements = list(LEDGER)
    for month in range(1, 13):
        movements.append((d(20, month, YEAR), "341101", 2000, 0, 1, "Amortização do financiamento"))
        movements.append((d(28, month, YEAR), "311203", 2500, 2300, 3, "Movimento bancário do RPPS"))
        movements.append((d(28, month, YEAR), "333101", 1000, 0, 3, "Aplicação das reservas do RPPS"))
    for date, balco, debit, credit, entity, history in movements:
        pkcon += 1
        s.insert("CONDIA", {"PKCON": pkcon, "DATAE": date, "BALCO": balco, "DEBIT": amount(debit),
                            "CREDI": amount(credit), "EMPRESA": entity, "HISTORICO": history})
    return s.text()


# ------------------------------------------------------------------------------------------------
# Exercise 2008 (previous exercise): what the previous-exercise debt figures read
# ------------------------------------------------------------------------------------------------


def build_2008():
    year = YEAR - 1
    s = Script(f"""-- Seed data of the sample exercise {year}, the previous exercise of the sample installation.
-- Generated by sample/tools/make_sample_data.py: edit the script, not this file.
-- Runs after schema.sql on an empty database (instead of data.sql, not after it). It holds what
-- the previous-exercise pension debt figures read, the 2008 commitments that 2009 carries as
-- unpaid, and their inscriptions.""")

    add_client_and_entities(s, year)

    s.section("Expense allocations")
    allocations = {}
    by_ficha = {row[0]: row for row in EXPENSE}
    for ficha in (104, 106, 301):
        (f, entity, unit, cfpro, catec, kind, vingrupo, dotac, grupo, cod, _m, _k) = by_ficha[ficha]
        row = expense_allocation_row(f, entity, unit, cfpro, catec, kind, vingrupo, dotac, grupo, cod)
        allocations[ficha] = row
        s.insert("DESDIS", row)
    for ficha, entity, unit, grupo, cod in CARRIED_ALLOCATIONS:
        if ficha == 390:
            row = expense_allocation_row(ficha, entity, unit, None, None, None, "001", 0, grupo, cod,
                                         balco="321101", extra="S")
            allocations[ficha] = row
            s.insert("DESDIS", row)

    ex = Execution(s)
    s.section(f"Commitments of {year} left unpaid at its end (carried into {YEAR})")
    # PKEMP, NEMPG, FICHA, date, amount, liquidation (date, amount) or None
    for pkemp, nempg, ficha, date, value, liq in [
        (8101, 845, 104, d(14, 11, year), 4000, (d(10, 12, year), 4000)),
        (8102, 912, 106, d(1, 12, year), 3000, None),
        (8103, 930, 301, d(5, 12, year), 1500, (d(10, 12, year), 1500)),
    ]:
        alloc = allocations[ficha]
        ex.commitment(pkemp, nempg, ficha, date, value, "OR", alloc,
                      {"DTLIQ": liq[0] if liq else None, "VAPAG": 0.0})
        if liq:
            ex.sub(pkemp, 1, liq[0], liq[1])
            ex.liquidation(pkemp, 1, liq[0], liq[1])

    s.section(f"Unpaid commitments of {year - 1} paid in {year} by the pension scheme")
    # PKEMP, NEMPG, CFPRO_ANT, CATEC_ANT, COD_TCE, commitment date, amount, liquidation date,
    # payment date
    for pkemp, nempg, catec, cod, date, value, liq_date, pay_date in [
        (7001, 610, "4.6.90.71.00", "1.200.600", d(20, 11, year - 1), 900, d(15, 12, year - 1),
         d(20, 2, year)),
        (7002, 615, "3.1.90.01.00", "1.200.100", d(22, 11, year - 1), 600, d(15, 12, year - 1),
         d(25, 1, year)),
    ]:
        alloc = allocations[390]
        ex.commitment(pkemp, nempg, 390, date, value, "OR", alloc, {
            "CFPRO_ANT": "09.272.0005.2005.0001", "CATEC_ANT": catec, "GRUPO_TCE": "01", "COD_TCE": cod,
            "DTLIQ": liq_date, "DTPAG": pay_date, "VAPAG": amount(value)})
        ex.sub(pkemp, 1, liq_date, value)
        ex.liquidation(pkemp, 1, liq_date, value)
        ex.payment(pkemp, 1, pay_date, value)

    s.section(f"Inscriptions of unpaid commitments at the end of {year}")
    for pkemp, nempg, processed, unprocessed, cfpro, entity in INSCRIPTIONS_2008:
        s.insert("FRESPA", {"PKEMP": pkemp, "NEMPG": nempg, "PROCESSADO": amount(processed),
                            "NPROCESSADO": amount(unprocessed), "INSC": "S", "EXTRA": "N",
                            "DATAE": d(31, 12, year), "CFPRO_ANT": cfpro, "CFPRO": cfpro,
                            "EMPRESA": entity})

    s.section("Daily accounting movements (debt accounts)")
    movements = [
        (d(20, 1, year), "341101", 0, 7000, 1, "Financiamento contratado"),
        (d(31, 1, year), "343101", 0, 18000, 3, "Reavaliação atuarial"),
        (d(15, 2, year), "342201", 0, 700, 3, "Precatórios previdenciários"),
    ]
    for month in range(1, 13):
        movements.append((d(28, month, year), "311203", 2400, 2200, 3, "Movimento bancário do RPPS"))
        movements.append((d(28, month, year), "333101", 900, 0, 3, "Aplicação das reservas do RPPS"))
    for pkcon, (date, balco, debit, credit, entity, history) in enumerate(movements, start=1):
        s.insert("CONDIA", {"PKCON": pkcon, "DATAE": date, "BALCO": balco, "DEBIT": amount(debit),
                            "CREDI": amount(credit), "EMPRESA": entity, "HISTORICO": history})
    return s.text()



# ------------------------------------------------------------------------------------------------
# Data files of the debt, obligations, guarantees, LDO target and actuarial projection figures
# (sample/data/): the manual-entry files as their windows save them and the files of the suite's
# LDO and actuarial programs
# ------------------------------------------------------------------------------------------------


def data_packet(fields, rows):
    """A data packet: fields as (name, type, width or None, subtype or None), rows as dicts."""
    out = ['<?xml version="1.0" encoding="UTF-8" standalone="yes"?>', '<DATAPACKET Version="2.0">',
           "  <METADATA>", "    <FIELDS>"]
    for name, kind, width, subtype in fields:
        extra = (f' WIDTH="{width}"' if width else "") + (f' SUBTYPE="{subtype}"' if subtype else "")
        out.append(f'      <FIELD attrname="{name}" fieldtype="{kind}"{extra}/>')
    out += ["    </FIELDS>", "    <PARAMS/>", "  </METADATA>", "  <ROWDATA>"]
    for row in rows:
        values = []
        for name, kind, _width, _subtype in fields:
            value = row[name]
            text = f"{value:.2f}".rstrip("0").rstrip(".") if isinstance(value, float) else str(value)
            values.append(f'{name}="{text}"')
        out.append("    <ROW " + " ".join(values) + "/>")
    out += ["  </ROWDATA>", "</DATAPACKET>", ""]
    return "\n".join(out)


# Previous exercise's pension debt typed by the user (read when the 2008 database cannot be
# opened): the pension scheme's figures equal what the 2008 database gives for bimester 1.
PREVIOUS_DEBT = [("1.100", "Passivo Atuarial", {3: 18000}), ("1.200", "Demais Dívidas", {3: 700}),
                 ("2.100", "Ativo Disponível", {3: -400}), ("2.200", "Investimentos", {3: -1800}),
                 ("2.300", "Haveres Financeiros", {}),
                 ("2.400", "(-) Restos a Pagar Processados (Lançar Negativo)", {3: -900}),
                 ("3.000", "OBRIGAÇÕES NÃO INTEGRANTES DA DC", {})]
OBLIGATIONS = [("1.10", "Depósitos", {1: 1250, 2: 300}), ("1.21", "Do Exercício", {1: 500}),
               ("1.22", "De Exercícios Anteriores", {}),
               ("1.30", "RP Não-processados de Exercícios Anteriores", {1: 1000}),
               ("1.40", "Outras Obrigações Financeiras", {1: 75.5})]
GUARANTEE_LINES = [
    ("1.11", "Garantia (Externa) - Aval em operações de crédito"),
    ("1.12", "Garantia (Externa) - Fiança em operações de crédito"),
    ("1.13", "Garantia (Externa) - Outras garantias nos termos da LRF"),
    ("1.21", "Garantia (Interna) - Aval em operações de crédito"),
    ("1.22", "Garantia (Interna) - Fiança em operações de crédito"),
    ("1.23", "Garantia (Interna) - Outras garantias nos termos da LRF"),
    ("2.11", "Contragarantias (Externa) - Aval em operações de crédito"),
    ("2.12", "Contragarantias (Externa) - Fiança em operações de crédito"),
    ("2.13", "Contragarantias (Externa) - Outras garantias nos termos da LRF"),
    ("2.21", "Contragarantias (Interna) - Aval em operações de crédito"),
    ("2.22", "Contragarantias (Interna) - Fiança em operações de crédito"),
    ("2.23", "Contragarantias (Interna) - Outras garantias nos termos da LRF"),
]
# Entity 1's guarantees per bimester (halved over the two months by the figures).
GUARANTEES = {"1.21": [2000, 2000, 4000, 4000, 6000, 6000], "2.21": [1000] * 6}
# Lines of the LDO comparison: COD, ESP, VANO4 (the target). 5 and 13 nominal, 6 and 14 primary.
LDO_LINES = [(1, "Receita Total", 310000), (2, "Receitas Primárias", 300000), (3, "Despesa Total", 305000),
             (4, "Despesas Primárias", 215000), (5, "Resultado Nominal", 150000),
             (6, "Resultado Primário", 80000), (7, "Dívida Pública Consolidada", 90000),
             (13, "Resultado Nominal - RPPS", -20000), (14, "Resultado Primário - RPPS", 5000)]


def build_data_files():
    entities = [code for code, *_rest in ENTITIES]
    files = {}
    files["KARVO_Divida2009.xml"] = data_packet(
        [("Entidade", "i4", None, None), ("CODIGO", "string", 6, None), ("NOME", "string", 100, None),
         ("VALOR", "r8", None, None)],
        [{"Entidade": e, "CODIGO": code, "NOME": name, "VALOR": float(values.get(e, 0))}
         for e in entities for code, name, values in PREVIOUS_DEBT])
    files["KARVO_Obrig2009.xml"] = data_packet(
        [("Entidade", "i4", None, None), ("Tipo", "string", 15, None), ("nome", "string", 50, None),
         ("valor", "r8", None, None)],
        [{"Entidade": e, "Tipo": code, "nome": name, "valor": float(values.get(e, 0))}
         for e in entities for code, name, values in OBLIGATIONS])
    files["KARVO_Garantia2008.xml"] = data_packet(
        [("Entidade", "i4", None, None), ("Codigo", "string", 10, None), ("Descricao", "string", 100, None)]
        + [(f"Valor{b}", "r8", None, None) for b in range(1, 7)],
        [dict({"Entidade": e, "Codigo": code, "Descricao": name},
              **{f"Valor{b + 1}": float(GUARANTEES.get(code, [0] * 6)[b] if e == 1 else 0) for b in range(6)})
         for e in entities for code, name in GUARANTEE_LINES])
    ldo_fields = [("COD", "i4", None, None), ("ESP", "string", 50, None)] + [
        (name, "r8", None, None) for name in ("VANO1", "VANO2", "VPER1", "VANO3", "VPER2", "VANO4", "VPER3",
                                              "VANO5", "VPER4", "VANO6", "VPER5")] + [
        ("ANO", "i4", None, None), ("SQL", "string", 256, None), ("TOT", "string", 256, None)]
    files["LDOCOMPARA.XML"] = data_packet(ldo_fields, [
        dict({name: 0.0 for name, kind, _w, _s in ldo_fields if kind == "r8"},
             COD=cod, ESP=text, VANO4=float(target), ANO=YEAR, SQL="", TOT="")
        for cod, text, target in LDO_LINES])
    # Actuarial projection from the exercise on, one record per year of the sample model's contas.
    files["ANX13_RPPSS_P441.XML"] = data_packet(
        [("ANO", "i4", None, None)] + [(name, "r8", None, "Money")
                                       for name in ("REPASSE", "RECEITA", "DESPESA", "REPASSE_RECEBIDO")],
        [{"ANO": year, "REPASSE": 14400.0, "RECEITA": 9600.0 + 100 * (year - YEAR),
          "DESPESA": 18000.0 + 250 * (year - YEAR), "REPASSE_RECEBIDO": 14400.0}
         for year in range(YEAR, YEAR + 75)])
    return {SAMPLE_DIR / "data" / name: text for name, text in files.items()}


def main(argv):
    check = "--check" in argv[1:]
    outputs = {SAMPLE_DIR / "data.sql": build_2009(), SAMPLE_DIR / "data-previous.sql": build_2008()}
    outputs.update(build_data_files())
    outputs[SAMPLE_DIR / "data" / HEALTH_FILE] = health_expense_file()
    stale = []
    for path, text in outputs.items():
        # Any script runner must split these files as isql does: one terminator per statement,
        # none inside a text, and comments free of quotes and terminators.
        for line in (text.splitlines() if path.suffix == ".sql" else []):
            if line.startswith("--"):
                if any(ch in line for ch in "';\"^"):
                    raise SystemExit(f"quote or terminator in a comment of {path.name}: {line}")
            elif line.count(";") != (1 if line.startswith("INSERT") else 0):
                raise SystemExit(f"stray ';' in {path.name}: {line}")
        if check:
            if not path.exists() or path.read_text(encoding="utf-8") != text:
                stale.append(path.name)
        else:
            path.write_text(text, encoding="utf-8")
    if stale:
        print("out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
