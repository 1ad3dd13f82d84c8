#!/usr/bin/env python3
"""Writes the sample table-definition files of the sample installation (sample/tabdef/):

  ID_KARVO2009.XML     account model: cadastro / opcao / tipo / conta / periodicidade / dados
  KARVOTIPO2009.XML    court chart groups (CODTIPO, DESCRICAO, TIPO)
  KARVOCONPLA2009.XML  court chart accounts (CODTIPO, NUM_CONTABIL, DESC_CONTABIL)
  Vrs_plano_karvo.xml  edition of the court chart that the program expects (versao 5)

All four are client-dataset data packets in XML form, UTF-8 with a declaration.  The committed
XML files are what the program and the tests use; this script only keeps them reproducible:

  python3 sample/tools/make_tabdef.py            # rewrite the files in sample/tabdef/
  python3 sample/tools/make_tabdef.py --check    # exit 1 when a committed file differs

Titles are compared by the generator exactly (case, accents and blanks count): edit them with
care.  Python standard library only.
"""

import argparse
import os
import sys
import xml.dom.minidom
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
TABDEF = os.path.normpath(os.path.join(HERE, "..", "tabdef"))

DECLARATION = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
# The dataset layer marks nested dataset fields of the account model as unnamed.
NESTED_FLAG = ' unnamed="true"'
XSI_NAMESPACE = "http://www.w3.org/2001/XMLSchema-instance"

# Periodicidade kinds written into the model (the court's period of a figure line).
MONTHLY = "1"    # one periodicidade per month of the bimester
BIMONTHLY = "2"  # one periodicidade for the whole bimester (or one per bimester)
YEARLY = "12"    # figures of the whole exercise (budgets, inscriptions, projections)


def attr(value):
    return escape(value, {'"': "&quot;", "\t": "&#9;", "\n": "&#10;", "\r": "&#13;"})


# ------------------------------------------------------------------------------------------
# Court chart: groups and accounts
# ------------------------------------------------------------------------------------------

# (CODTIPO, DESCRICAO, TIPO).  TIPO: R revenue accounts, D expense accounts, V court group and
# court code pairs, P groups of unpaid commitments (restos a pagar).
GROUPS = [
    ("001", "Deduções da Receita Corrente", "R"),
    ("100", "Superávit Financeiro", "R"),
    ("101", "Receitas Correntes", "R"),
    ("102", "Receitas de Capital", "R"),
    ("103", "Receitas Intra-Orçamentárias", "R"),
    ("108", "Receitas Correntes Intra-Orçamentárias", "R"),
    ("109", "Receitas de Capital Intra-Orçamentárias", "R"),
    ("201", "Despesas Correntes", "D"),
    ("202", "Despesas de Capital", "D"),
    ("203", "Reserva de Contingência", "D"),
    ("208", "Despesas Correntes Intra-Orçamentárias", "D"),
    ("209", "Despesas de Capital Intra-Orçamentárias", "D"),
    ("012", "Despesas Extra-Orçamentárias", "D"),
    ("013", "Transferências Financeiras Concedidas", "D"),
    ("009", "Operações de Crédito", "V"),
    ("105", "Receitas Vinculadas à Educação", "V"),
    ("106", "Receitas Vinculadas à Saúde", "V"),
    ("107", "Aportes ao Regime Próprio de Previdência", "V"),
    ("110", "Deduções da Receita para Formação do FUNDEB", "V"),
    ("111", "Outras Deduções da Receita", "V"),
    ("204", "Aplicação de Recursos da Alienação de Ativos", "V"),
    ("205", "Despesas com Manutenção e Desenvolvimento do Ensino", "V"),
    ("206", "Despesas com Ações e Serviços Públicos de Saúde", "V"),
    ("207", "Demais Despesas do Regime Próprio de Previdência", "V"),
    ("210", "Amortização e Refinanciamento da Dívida", "V"),
    # Written with trailing blanks on purpose: the chart load stores the code trimmed.
    ("211  ", "Incentivos Fiscais", "V"),
    ("01", "Restos a Pagar - Orçamento Fiscal e da Seguridade Social", "P"),
    ("10", "Restos a Pagar - Intra-Orçamentários", "P"),
    ("06", "Restos a Pagar da Aplicação de Recursos da Alienação de Ativos", "P"),
    ("07", "Restos a Pagar de Despesas com Pessoal", "P"),
    ("15", "Restos a Pagar - Recursos do FUNDEB", "P"),
    ("16", "Restos a Pagar - Recursos Vinculados à Saúde", "P"),
]

ACCOUNTS = {
    "001": [
        ("9.7.00.00.00", "Deduções da Receita Corrente"),
        ("9.7.21.00.00", "Dedução de Transferências da União"),
        ("9.7.21.01.02", "Dedução da Cota-Parte do FPM para Formação do FUNDEB"),
        ("9.7.21.01.05", "Dedução da Cota-Parte do ITR para Formação do FUNDEB"),
        ("9.7.21.36.00", "Dedução da Transferência da LC 87/96 para Formação do FUNDEB"),
        ("9.7.22.00.00", "Dedução de Transferências dos Estados"),
        ("9.7.22.01.01", "Dedução da Cota-Parte do ICMS para Formação do FUNDEB"),
        ("9.7.22.01.02", "Dedução da Cota-Parte do IPVA para Formação do FUNDEB"),
        ("9.7.22.01.04", "Dedução da Cota-Parte do IPI-Exportação para Formação do FUNDEB"),
        ("9.1.12.02.00", "Restituições do IPTU"),
        ("9.1.13.05.00", "Restituições do ISSQN"),
    ],
    "100": [
        ("3.1.00.00.00", "Superávit Financeiro Utilizado na Abertura de Créditos Adicionais"),
        ("3.2.00.00.00", "Superávit Financeiro Verificado no Balanço do Exercício Anterior"),
    ],
    "101": [
        ("1.0.00.00.00", "Receitas Correntes"),
        ("1.1.00.00.00", "Receita Tributária"),
        ("1.1.10.00.00", "Impostos"),
        ("1.1.12.00.00", "Impostos sobre o Patrimônio e a Renda"),
        ("1.1.12.02.00", "Imposto sobre a Propriedade Predial e Territorial Urbana - IPTU"),
        ("1.1.12.04.00", "Imposto sobre a Renda e Proventos de Qualquer Natureza"),
        ("1.1.12.04.31", "IRRF sobre Rendimentos do Trabalho"),
        ("1.1.12.04.34", "IRRF sobre Outros Rendimentos"),
        ("1.1.12.08.00", "Imposto sobre Transmissão Inter Vivos de Bens Imóveis - ITBI"),
        ("1.1.13.00.00", "Impostos sobre a Produção e a Circulação"),
        ("1.1.13.05.00", "Imposto sobre Serviços de Qualquer Natureza - ISSQN"),
        ("1.1.20.00.00", "Taxas"),
        ("1.1.21.00.00", "Taxas pelo Exercício do Poder de Polícia"),
        ("1.1.22.00.00", "Taxas pela Prestação de Serviços"),
        ("1.1.30.00.00", "Contribuição de Melhoria"),
        ("1.2.00.00.00", "Receita de Contribuições"),
        ("1.2.10.00.00", "Contribuições Sociais"),
        ("1.2.10.29.00", "Contribuições para o Regime Próprio de Previdência"),
        ("1.2.10.29.01", "Contribuição Patronal de Servidor Ativo Civil para o RPPS"),
        ("1.2.10.29.07", "Contribuição do Servidor Ativo Civil para o RPPS"),
        ("1.2.10.29.09", "Contribuição do Servidor Inativo Civil para o RPPS"),
        ("1.2.30.00.00", "Contribuição para o Custeio do Serviço de Iluminação Pública"),
        ("1.3.00.00.00", "Receita Patrimonial"),
        ("1.3.10.00.00", "Receitas Imobiliárias"),
        ("1.3.11.00.00", "Aluguéis"),
        ("1.3.20.00.00", "Receitas de Valores Mobiliários"),
        ("1.3.25.00.00", "Remuneração de Depósitos Bancários"),
        ("1.3.25.01.00", "Remuneração de Depósitos de Recursos Vinculados"),
        ("1.3.25.02.00", "Remuneração de Depósitos de Recursos Não Vinculados"),
        ("1.6.00.00.00", "Receita de Serviços"),
        ("1.6.00.13.00", "Serviços Administrativos"),
        ("1.6.00.16.00", "Serviços Educacionais"),
        ("1.7.00.00.00", "Transferências Correntes"),
        ("1.7.20.00.00", "Transferências Intergovernamentais"),
        ("1.7.21.00.00", "Transferências da União"),
        ("1.7.21.01.00", "Participação na Receita da União"),
        ("1.7.21.01.02", "Cota-Parte do Fundo de Participação dos Municípios - FPM"),
        ("1.7.21.01.05", "Cota-Parte do Imposto sobre a Propriedade Territorial Rural - ITR"),
        ("1.7.21.22.00", "Transferência da Compensação Financeira pela Exploração de Recursos Naturais"),
        ("1.7.21.33.00", "Transferências de Recursos do Sistema Único de Saúde - SUS - União"),
        ("1.7.21.35.00", "Transferências de Recursos do FNDE"),
        ("1.7.21.35.01", "Transferência do Salário-Educação"),
        ("1.7.21.36.00", "Transferência Financeira do ICMS - Desoneração - LC 87/96"),
        ("1.7.22.00.00", "Transferências dos Estados"),
        ("1.7.22.01.00", "Participação na Receita dos Estados"),
        ("1.7.22.01.01", "Cota-Parte do ICMS"),
        ("1.7.22.01.02", "Cota-Parte do IPVA"),
        ("1.7.22.01.04", "Cota-Parte do IPI sobre Exportação"),
        ("1.7.22.33.00", "Transferências de Recursos do Sistema Único de Saúde - SUS - Estado"),
        ("1.7.24.00.00", "Transferências Multigovernamentais"),
        ("1.7.24.01.00", "Transferências de Recursos do FUNDEB"),
        ("1.7.24.02.00", "Transferências de Recursos da Complementação da União ao FUNDEB"),
        ("1.7.61.00.00", "Transferências de Convênios da União"),
        ("1.7.61.01.00", "Transferências de Convênios da União para o SUS"),
        ("1.7.62.01.00", "Transferências de Convênios dos Estados para o SUS"),
        ("1.7.63.01.00", "Transferências de Convênios dos Municípios para o SUS"),
        ("1.9.00.00.00", "Outras Receitas Correntes"),
        ("1.9.10.00.00", "Multas e Juros de Mora"),
        ("1.9.11.38.00", "Multas e Juros de Mora do IPTU"),
        ("1.9.13.00.00", "Multas e Juros de Mora da Dívida Ativa"),
        ("1.9.30.00.00", "Receita da Dívida Ativa"),
        ("1.9.31.11.00", "Receita da Dívida Ativa do IPTU"),
        ("1.9.90.00.00", "Receitas Diversas"),
    ],
    "102": [
        ("2.0.00.00.00", "Receitas de Capital"),
        ("2.1.00.00.00", "Operações de Crédito"),
        ("2.1.10.00.00", "Operações de Crédito Internas"),
        ("2.1.11.00.00", "Títulos de Responsabilidade do Tesouro Municipal"),
        ("2.1.14.00.00", "Operações de Crédito Internas Contratuais"),
        ("2.1.14.02.00", "Operações de Crédito Internas para Programas de Saúde"),
        ("2.1.15.00.00", "Operações de Crédito Internas para Refinanciamento da Dívida Mobiliária"),
        ("2.1.16.00.00", "Operações de Crédito Internas para Refinanciamento da Dívida Contratual"),
        ("2.1.19.00.00", "Outras Operações de Crédito Internas"),
        ("2.1.20.00.00", "Operações de Crédito Externas"),
        ("2.1.21.00.00", "Títulos de Responsabilidade do Tesouro Colocados no Exterior"),
        ("2.1.23.00.00", "Operações de Crédito Externas Contratuais"),
        ("2.1.23.02.00", "Operações de Crédito Externas para Programas de Saúde"),
        ("2.1.29.00.00", "Outras Operações de Crédito Externas"),
        ("2.2.00.00.00", "Alienação de Bens"),
        ("2.2.10.00.00", "Alienação de Bens Móveis"),
        ("2.2.20.00.00", "Alienação de Bens Imóveis"),
        ("2.3.00.00.00", "Amortização de Empréstimos"),
        ("2.4.00.00.00", "Transferências de Capital"),
        ("2.4.21.00.00", "Transferências de Capital da União"),
        ("2.4.21.01.00", "Transferências de Recursos do SUS - União - Investimentos"),
        ("2.4.22.01.00", "Transferências de Recursos do SUS - Estado - Investimentos"),
        ("2.4.71.01.00", "Transferências de Convênios da União para o SUS - Capital"),
        ("2.4.72.01.00", "Transferências de Convênios dos Estados para o SUS - Capital"),
        ("2.5.00.00.00", "Outras Receitas de Capital"),
    ],
    "103": [
        ("7.0.00.00.00", "Receitas Correntes Intra-Orçamentárias"),
        ("7.2.00.00.00", "Receita de Contribuições Intra-Orçamentárias"),
        ("8.0.00.00.00", "Receitas de Capital Intra-Orçamentárias"),
    ],
    "108": [
        ("7.2.10.29.00", "Contribuições Intra-Orçamentárias para o RPPS"),
        ("7.2.10.29.01", "Contribuição Patronal de Servidor Ativo Civil - Intra-Orçamentária"),
        ("7.2.10.29.11", "Contribuição Patronal para Amortização do Déficit Atuarial - Intra-Orçamentária"),
        ("7.9.90.00.00", "Receitas Correntes Diversas - Intra-Orçamentárias"),
    ],
    "109": [
        ("8.1.00.00.00", "Operações de Crédito Intra-Orçamentárias"),
        ("8.1.15.00.00", "Operações de Crédito Intra-Orçamentárias para Refinanciamento da Dívida Mobiliária"),
        ("8.1.16.00.00", "Operações de Crédito Intra-Orçamentárias para Refinanciamento da Dívida Contratual"),
    ],
    "201": [
        ("3.0.00.00.00", "Despesas Correntes"),
        ("3.1.00.00.00", "Pessoal e Encargos Sociais"),
        ("3.1.90.00.00", "Pessoal e Encargos Sociais - Aplicações Diretas"),
        ("3.1.90.01.00", "Aposentadorias e Reformas"),
        ("3.1.90.03.00", "Pensões"),
        ("3.1.90.04.00", "Contratação por Tempo Determinado"),
        ("3.1.90.05.00", "Outros Benefícios Previdenciários"),
        ("3.1.90.09.00", "Salário-Família"),
        ("3.1.90.11.00", "Vencimentos e Vantagens Fixas - Pessoal Civil"),
        ("3.1.90.13.00", "Obrigações Patronais"),
        ("3.1.90.16.00", "Outras Despesas Variáveis - Pessoal Civil"),
        ("3.1.90.94.00", "Indenizações e Restituições Trabalhistas"),
        ("3.2.00.00.00", "Juros e Encargos da Dívida"),
        ("3.2.90.21.00", "Juros sobre a Dívida por Contrato"),
        ("3.2.90.22.00", "Outros Encargos sobre a Dívida por Contrato"),
        ("3.3.00.00.00", "Outras Despesas Correntes"),
        ("3.3.50.43.00", "Subvenções Sociais"),
        ("3.3.71.70.00", "Rateio pela Participação em Consórcio Público"),
        ("3.3.90.00.00", "Outras Despesas Correntes - Aplicações Diretas"),
        ("3.3.90.08.00", "Outros Benefícios Assistenciais"),
        ("3.3.90.14.00", "Diárias - Civil"),
        ("3.3.90.30.00", "Material de Consumo"),
        ("3.3.90.32.00", "Material de Distribuição Gratuita"),
        ("3.3.90.33.00", "Passagens e Despesas com Locomoção"),
        ("3.3.90.35.00", "Serviços de Consultoria"),
        ("3.3.90.36.00", "Outros Serviços de Terceiros - Pessoa Física"),
        ("3.3.90.39.00", "Outros Serviços de Terceiros - Pessoa Jurídica"),
        ("3.3.90.46.00", "Auxílio-Alimentação"),
        ("3.3.90.47.00", "Obrigações Tributárias e Contributivas"),
        ("3.3.90.48.00", "Outros Auxílios Financeiros a Pessoas Físicas"),
        ("3.3.90.92.00", "Despesas de Exercícios Anteriores"),
        ("3.3.90.93.00", "Indenizações e Restituições"),
    ],
    "202": [
        ("4.0.00.00.00", "Despesas de Capital"),
        ("4.4.00.00.00", "Investimentos"),
        ("4.4.90.00.00", "Investimentos - Aplicações Diretas"),
        ("4.4.90.51.00", "Obras e Instalações"),
        ("4.4.90.52.00", "Equipamentos e Material Permanente"),
        ("4.4.90.61.00", "Aquisição de Imóveis"),
        ("4.5.00.00.00", "Inversões Financeiras"),
        ("4.5.90.61.00", "Aquisição de Imóveis para Revenda"),
        ("4.5.90.65.00", "Constituição ou Aumento de Capital de Empresas"),
        ("4.6.00.00.00", "Amortização da Dívida"),
        ("4.6.90.71.00", "Principal da Dívida Contratual Resgatado"),
        ("4.6.90.76.00", "Principal Corrigido da Dívida Contratual Refinanciado"),
    ],
    "203": [
        ("9.9.99.99.99", "Reserva de Contingência"),
        ("7.7.99.99.99", "Reserva do Regime Próprio de Previdência"),
    ],
    "208": [
        ("3.1.91.00.00", "Pessoal e Encargos Sociais - Intra-Orçamentárias"),
        ("3.1.91.13.00", "Obrigações Patronais - Intra-Orçamentárias"),
        ("3.3.91.00.00", "Outras Despesas Correntes - Intra-Orçamentárias"),
        ("3.3.91.39.00", "Outros Serviços de Terceiros - Pessoa Jurídica - Intra-Orçamentárias"),
        ("3.3.91.47.00", "Obrigações Tributárias e Contributivas - Intra-Orçamentárias"),
    ],
    "209": [
        ("4.4.91.00.00", "Investimentos - Intra-Orçamentárias"),
        ("4.4.91.51.00", "Obras e Instalações - Intra-Orçamentárias"),
        ("4.5.91.65.00", "Constituição ou Aumento de Capital de Empresas - Intra-Orçamentárias"),
    ],
    "012": [
        ("5.1.00.00.00", "Depósitos de Terceiros"),
        ("5.2.00.00.00", "Consignações em Folha de Pagamento"),
    ],
    "013": [
        ("6.1.00.00.00", "Transferências Financeiras Concedidas"),
        ("6.2.00.00.00", "Repasses Financeiros ao Poder Legislativo"),
    ],
    "009": [
        ("1.10", "Operações de Crédito Internas - Títulos de Responsabilidade do Tesouro"),
        ("1.20", "Operações de Crédito Internas - Contratuais"),
        ("1.30", "Outras Operações de Crédito Internas"),
        ("2.10", "Operações de Crédito Externas - Títulos de Responsabilidade do Tesouro"),
        ("2.20", "Operações de Crédito Externas - Contratuais"),
        ("2.30", "Outras Operações de Crédito Externas"),
        ("3.00", "Operações de Crédito por Antecipação da Receita Orçamentária - ARO"),
    ],
    "105": [
        ("1.00", "Receita Resultante de Impostos Vinculada à Educação"),
        ("2.00", "Receitas do FUNDEB"),
        ("3.00", "Transferências do Salário-Educação"),
        ("4.00", "Outras Receitas Destinadas à Educação"),
        ("6.00", "Receitas Vinculadas à Educação Previstas no Orçamento"),
        ("7.00", "Receitas Vinculadas à Educação não Previstas no Orçamento"),
    ],
    "106": [
        ("1.10", "Transferências de Recursos do SUS - União"),
        ("1.20", "Transferências de Recursos do SUS - Estado"),
        ("1.30", "Transferências de Recursos do SUS - Outros Municípios"),
        ("2.00", "Receitas de Operações de Crédito Vinculadas à Saúde"),
        ("3.00", "Outras Receitas para Financiamento da Saúde"),
    ],
    "107": [
        ("1.110", "Aportes para Cobertura de Insuficiências Financeiras"),
        ("1.120", "Aportes para Formação de Reserva"),
        ("1.130", "Outros Aportes para o RPPS"),
        ("1.210", "Aportes para Cobertura de Déficit Financeiro"),
        ("1.220", "Aportes para Cobertura de Déficit Atuarial"),
        ("1.230", "Outros Aportes para Cobertura de Déficit"),
    ],
    "110": [
        ("1.00", "Dedução do FPM para Formação do FUNDEB"),
        ("2.00", "Dedução do ITR para Formação do FUNDEB"),
        ("3.00", "Dedução do ICMS para Formação do FUNDEB"),
        ("4.00", "Dedução do IPI-Exportação para Formação do FUNDEB"),
        ("5.00", "Dedução da Desoneração do ICMS (LC 87/96) para Formação do FUNDEB"),
        ("6.00", "Dedução do IPVA para Formação do FUNDEB"),
    ],
    "111": [
        ("1.00", "Restituições de Receitas"),
        ("2.00", "Descontos Concedidos"),
        ("3.00", "Outras Deduções da Receita"),
    ],
    "204": [
        ("1.10", "Despesas de Capital - Investimentos"),
        ("1.20", "Despesas de Capital - Inversões Financeiras"),
        ("1.30", "Despesas de Capital - Amortização da Dívida"),
        ("2.10", "Despesas Correntes do Regime Geral de Previdência Social"),
        ("2.20", "Despesas Correntes do Regime Próprio de Previdência dos Servidores"),
    ],
    "205": [
        ("1.10", "Ensino Fundamental - Remuneração do Magistério com Recursos do FUNDEB"),
        ("1.20", "Ensino Fundamental - Outras Despesas com Recursos do FUNDEB"),
        ("1.30", "Educação Infantil - Remuneração do Magistério com Recursos do FUNDEB"),
        ("1.40", "Educação Infantil - Outras Despesas com Recursos do FUNDEB"),
        ("2.10", "Ensino Fundamental - Outros Recursos de Impostos"),
        ("2.20", "Educação Infantil - Outros Recursos de Impostos"),
        ("3.00", "Outras Despesas com Educação"),
    ],
    "206": [
        ("1.11", "Pessoal e Encargos Sociais - Vencimentos e Vantagens Fixas"),
        ("1.12", "Pessoal e Encargos Sociais - Aposentadorias e Reformas"),
        ("1.13", "Pessoal e Encargos Sociais - Pensões"),
        ("1.20", "Outras Despesas Correntes"),
        ("1.30", "Juros e Encargos da Dívida"),
        ("2.10", "Investimentos"),
        ("2.20", "Inversões Financeiras"),
        ("2.30", "Amortização da Dívida"),
        ("4.10", "Despesas com Recursos do Sistema Único de Saúde - SUS"),
        ("4.20", "Despesas com Recursos de Operações de Crédito"),
        ("4.30", "Despesas com Outros Recursos"),
    ],
    "207": [
        ("1.10", "Administração - Despesas Correntes"),
        ("1.20", "Administração - Despesas de Capital"),
        ("2.10", "Previdência - Pessoal Civil"),
        ("2.20", "Previdência - Outras Despesas Previdenciárias"),
        ("2.30", "Compensação Previdenciária do RPPS para o RGPS"),
        ("2.40", "Demais Despesas Previdenciárias"),
    ],
    "210": [
        ("1.10", "Amortização da Dívida Interna - Dívida Mobiliária"),
        ("1.20", "Amortização da Dívida Interna - Outras Dívidas"),
        ("1.30", "Amortização da Dívida Externa"),
        ("2.10", "Refinanciamento da Dívida Interna"),
        ("2.20", "Refinanciamento da Dívida Externa"),
    ],
    "211": [
        ("1.00", "Incentivos Fiscais a Contribuinte"),
        ("2.00", "Incentivos Fiscais a Contribuinte por Instituições Financeiras"),
    ],
    "01": [],  # filled below: the codes the automatic classification of commitments gives
    "10": [],
    "06": [
        ("1.10", "Restos a Pagar de Investimentos com Recursos da Alienação de Ativos"),
        ("1.20", "Restos a Pagar de Inversões Financeiras com Recursos da Alienação de Ativos"),
        ("1.30", "Restos a Pagar de Amortização da Dívida com Recursos da Alienação de Ativos"),
        ("2.10", "Restos a Pagar do Regime Geral com Recursos da Alienação de Ativos"),
        ("2.20", "Restos a Pagar do Regime Próprio com Recursos da Alienação de Ativos"),
    ],
    "07": [
        ("1.00", "Restos a Pagar de Despesas com Pessoal - Poder Executivo"),
        ("2.00", "Restos a Pagar de Despesas com Pessoal - Poder Legislativo"),
    ],
    "15": [
        ("1.00", "Restos a Pagar do FUNDEB - Remuneração do Magistério"),
        ("2.00", "Restos a Pagar do FUNDEB - Outras Despesas"),
    ],
    "16": [
        ("1.00", "Restos a Pagar de Saúde - Recursos Próprios"),
        ("2.00", "Restos a Pagar de Saúde - Recursos do SUS"),
        ("3.00", "Restos a Pagar de Saúde - Outros Recursos"),
    ],
}

NATURES = ["Pessoal e Encargos Sociais", "Juros e Encargos da Dívida", "Outras Despesas Correntes",
           "Investimentos", "Inversões Financeiras", "Amortização da Dívida"]


def restos_codes():
    """Codes of the automatic classification of unpaid commitments, by entity kind and nature
    group digit 1 to 6: executive direct and indirect administration, legislative."""
    ordinary, intra = [], []
    for d in range(1, 7):
        ordinary.append(("1.100.%d00" % d, "Poder Executivo - Administração Direta - " + NATURES[d - 1]))
    for d in range(1, 7):
        ordinary.append(("1.200.%d00" % d, "Poder Executivo - Administração Indireta - " + NATURES[d - 1]))
    for d in range(1, 7):
        ordinary.append(("2.%d00.000" % d, "Poder Legislativo - " + NATURES[d - 1]))
    for d in range(1, 7):
        intra.append(("6.100.%d00" % d, "Intra-Orçamentários - Executivo Direta - " + NATURES[d - 1]))
    for d in range(1, 7):
        intra.append(("6.200.%d00" % d, "Intra-Orçamentários - Executivo Indireta - " + NATURES[d - 1]))
    for d in range(1, 7):
        intra.append(("7.%d00.000" % d, "Intra-Orçamentários - Poder Legislativo - " + NATURES[d - 1]))
    return ordinary, intra


ACCOUNTS["01"], ACCOUNTS["10"] = restos_codes()

# One pair repeated on purpose (same group, same account): the chart load skips the repetition.
REPEATED_ACCOUNT = ("101", "1.1.13.05.00", "Imposto sobre Serviços de Qualquer Natureza - ISSQN")


def description(group, code):
    for c, d in ACCOUNTS[group]:
        if c == code:
            return d
    raise KeyError("%s %s is not in the court chart" % (group, code))


# ------------------------------------------------------------------------------------------
# Account model
# ------------------------------------------------------------------------------------------

class Ids:
    """Sequential ids for the model lines whose id no figure block reads."""

    def __init__(self, start):
        self.next = start

    def __call__(self):
        value = str(self.next)
        self.next += 1
        return value


opcao_id = Ids(1)
tipo_id = Ids(301)
conta_id = Ids(1001)


def conta(name, value, per, cid=None):
    """per None: the conta has no periodicidade record (the generator then writes 0)."""
    return {"name": name, "value": value, "id": cid if cid is not None else conta_id(), "per": per}


def tipo(name, value, contas, tid=None):
    return {"name": name, "value": value, "id": tid if tid is not None else tipo_id(), "contas": contas}


def opcao(name, tipos, oid=None):
    return {"name": name, "id": oid if oid is not None else opcao_id(), "tipos": tipos}


def chart_contas(group, codes, per):
    return [conta(description(group, c), c, per) for c in codes]


REVENUE_CODES = [
    "1.1.12.02.00", "1.1.12.04.31", "1.1.12.08.00", "1.1.13.05.00", "1.1.21.00.00",
    "1.2.10.29.07", "1.3.25.00.00", "1.7.21.01.02", "1.7.21.01.05", "1.7.21.33.00",
    "1.7.21.35.01", "1.7.22.01.01", "1.7.22.01.02", "1.7.24.01.00", "1.9.31.11.00",
    "2.1.14.00.00", "2.1.15.00.00", "2.2.20.00.00", "2.4.21.01.00", "7.2.10.29.01", "7.9.90.00.00",
]
EXPENSE_CODES = [
    "3.1.90.01.00", "3.1.90.11.00", "3.1.90.13.00", "3.1.91.13.00", "3.2.90.21.00",
    "3.3.90.30.00", "3.3.90.36.00", "3.3.90.39.00", "3.3.90.48.00", "4.4.90.51.00", "4.4.90.52.00",
    "4.6.90.71.00",
]
LEGISLATIVE_CODES = ["3.1.90.11.00", "3.1.90.13.00", "3.3.90.39.00", "4.4.90.52.00"]
DEDUCTION_CODES = ["9.7.21.01.02", "9.7.21.01.05", "9.7.21.36.00", "9.7.22.01.01",
                   "9.7.22.01.02", "9.7.22.01.04"]
FUNDEB_DEDUCTION_CODES = ["1.00", "2.00", "3.00", "4.00", "5.00", "6.00"]
RESTOS_EXECUTIVE = ["1.100.%d00" % d for d in range(1, 7)]
RESTOS_ORDINARY = [c for c, _ in ACCOUNTS["01"]]
RESTOS_INTRA = [c for c, _ in ACCOUNTS["10"]]


def revenue_lines(per):
    def codes(first):
        return [c for c in REVENUE_CODES if c[0] == first]

    return [
        tipo("Receitas Correntes", "101", chart_contas("101", codes("1"), per)),
        tipo("Receitas de Capital", "102", chart_contas("102", codes("2"), per)),
        tipo("Receitas Correntes Intra-Orçamentárias", "108", chart_contas("108", codes("7"), per)),
    ]


def expense_lines(per, codes=EXPENSE_CODES):
    current = [c for c in codes if c.startswith("3.") and c[4:6] != "91"]
    intra = [c for c in codes if c.startswith("3.") and c[4:6] == "91"]
    capital = [c for c in codes if c.startswith("4.")]
    tipos = [tipo("Despesas Correntes", "201", chart_contas("201", current, per))]
    if intra:
        tipos.append(tipo("Despesas Correntes Intra-Orçamentárias", "208", chart_contas("208", intra, per)))
    tipos.append(tipo("Despesas de Capital", "202", chart_contas("202", capital, per)))
    return tipos


def court_group_tipo(name, group, codes, per):
    return tipo(name, group, chart_contas(group.strip(), codes, per))


def build_model():
    cadastros = []

    cadastros.append(("Receitas", [
        opcao("Receita Realizada e Atualizada", revenue_lines(MONTHLY)),
        opcao("Receita Cancelada", revenue_lines(MONTHLY)),
        opcao("Superávit Financeiro Utilizado",
              [court_group_tipo("Superávit Financeiro", "100", ["3.1.00.00.00"], MONTHLY)]),
        opcao("Receita Orçamento", revenue_lines(BIMONTHLY)),
        opcao("Superávit Financeiro Verificado",
              [court_group_tipo("Superávit Financeiro", "100", ["3.2.00.00.00"], BIMONTHLY)]),
        opcao("Receita Corrente Líquida - RCL",
              [tipo("Receita Corrente Líquida", "RCL", [conta("Receita Corrente Líquida - RCL", "1.00", BIMONTHLY)])]),
        opcao("Saldo de Recursos do Fundeb",
              [tipo("FUNDEB", "FUNDEB", [conta("Saldo Financeiro dos Recursos do FUNDEB", "1.00", BIMONTHLY)])]),
        opcao("Aportes ao RPPS",
              [court_group_tipo("Aportes ao Regime Próprio de Previdência", "107",
                                [c for c, _ in ACCOUNTS["107"]], BIMONTHLY)]),
        opcao("Orçamento dos Aportes ao RPPS",
              [court_group_tipo("Aportes ao Regime Próprio de Previdência", "107",
                                [c for c, _ in ACCOUNTS["107"]], YEARLY)]),
        opcao("Aportes ao RPPS Exercício Anterior",
              [tipo("Aportes ao Regime Próprio de Previdência do Exercício Anterior", "107", [
                  conta("Recursos para Cobertura de Insuficiências Financeiras", "1.110", YEARLY),
                  conta("Recursos para Formação de Reserva", "1.120", YEARLY),
                  conta("Outros Aportes para o RPPS", "1.130", YEARLY),
                  conta("Recursos para Cobertura de Déficit Financeiro", "1.210", YEARLY),
                  conta("Recursos para Cobertura de Déficit Atuarial", "1.220", YEARLY),
                  conta("Outros Aportes para o RPPS", "1.230", YEARLY),
              ])]),
    ]))

    # The deduction blocks are chosen by the tipo ids 81 and 110 and the opcao ids, not by titles.
    def deduction_tipos(per):
        return [
            tipo("Deduções da Receita Corrente", "001", chart_contas("001", DEDUCTION_CODES, per), "81"),
            tipo("Deduções da Receita para Formação do FUNDEB", "110",
                 chart_contas("110", FUNDEB_DEDUCTION_CODES, per), "110"),
        ]

    cadastros.append(("Deduções", [
        opcao("Deduções da Receita - Realizada e Atualizada", deduction_tipos(MONTHLY), "movimento"),
        opcao("Deduções da Receita - Orçamento", deduction_tipos(YEARLY), "orcado"),
    ]))

    legislative = "Despesa - Do Legislativo para Consolidação com o Executivo - "
    cadastros.append(("Despesas", [
        opcao("Despesa Realizada", expense_lines(MONTHLY)),
        opcao("Crédito Adicional da Despesa", expense_lines(MONTHLY)),
        opcao("Despesa Anulada", expense_lines(MONTHLY)),
        opcao("Despesa Orçamento", expense_lines(YEARLY)),
        opcao("Programação Financeira",
              [tipo("Entidade", "", [conta("Cronograma Mensal de Desembolso", "", YEARLY)])]),
        opcao("De Caráter Continuado Derivada das PPP",
              [tipo("Parcerias Público-Privadas", "PPP",
                    [conta("Despesas de Caráter Continuado Derivadas de PPP", "", YEARLY)])]),
        opcao("Aplicação de Recursos da Alienação de Ativos",
              [court_group_tipo("Aplicação de Recursos da Alienação de Ativos", "204",
                                [c for c, _ in ACCOUNTS["204"]], BIMONTHLY)]),
        opcao("Saldo Financeiro do Exercício Anterior a Aplicar da Alienação de Ativos",
              [tipo("Alienação de Ativos", "204",
                    [conta("Saldo Financeiro a Aplicar do Exercício Anterior", "3.00", YEARLY)])]),
        opcao("Demais Despesas RPPS",
              [court_group_tipo("Demais Despesas do Regime Próprio de Previdência", "207",
                                [c for c, _ in ACCOUNTS["207"]], BIMONTHLY)]),
        opcao("Orçamento Demais Despesas RPPS",
              [court_group_tipo("Demais Despesas do Regime Próprio de Previdência", "207",
                                [c for c, _ in ACCOUNTS["207"]], BIMONTHLY)]),
        # Two blanks before "Realizada" in this title: the court's layout spells it so.
        opcao(legislative + " Realizada", expense_lines(MONTHLY, LEGISLATIVE_CODES)),
        opcao(legislative + "Crédito Adicional", expense_lines(MONTHLY, LEGISLATIVE_CODES)),
        opcao(legislative + "Anulada", expense_lines(MONTHLY, LEGISLATIVE_CODES)),
        opcao(legislative + "Orçamento", expense_lines(YEARLY, LEGISLATIVE_CODES)),
    ]))

    # The figure block writes one tipo "Função" and one conta "SubFunção" per pair it finds in
    # the database; the model gives the first pair's placeholders.
    cadastros.append(("Despesas por Função/Subfunção", [
        opcao("Despesa por Função/Subfunção - Realizado",
              [tipo("Função", "00", [conta("SubFunção", "000", MONTHLY, "0")], "0")]),
        opcao("Despesa por Função/Subfunção - Anulada",
              [tipo("Função", "00", [conta("SubFunção", "000", MONTHLY, "0")], "1")]),
        opcao("Despesa por Função/Subfunção - Orçado ",
              [tipo("Função", "00", [conta("SubFunção", "000", YEARLY, "0")], "0")]),
    ]))

    education_expense = ["1.10", "1.20", "1.30", "1.40", "2.10", "2.20", "3.00"]
    education_revenue = ["6.00", "7.00"]
    cadastros.append(("Educação", [
        opcao("Educação - Despesa Atualizada, Liquidado e Pago",
              [tipo("Despesas com Manutenção e Desenvolvimento do Ensino", "205",
                    chart_contas("205", education_expense, MONTHLY), "103")]),
        opcao("Educação - Despesa Anulada",
              [tipo("Despesas com Manutenção e Desenvolvimento do Ensino", "205",
                    chart_contas("205", education_expense, MONTHLY), "103")]),
        opcao("Educação - Despesa Orçada",
              [tipo("Despesas com Manutenção e Desenvolvimento do Ensino", "205",
                    chart_contas("205", education_expense, YEARLY), "103")]),
        opcao("Educação - Receita Realizada e Atualizada",
              [tipo("Receitas Vinculadas à Educação", "105",
                    chart_contas("105", education_revenue, MONTHLY), "94")]),
        opcao("Educação - Receita Cancelada",
              [tipo("Receitas Vinculadas à Educação", "105",
                    chart_contas("105", education_revenue, MONTHLY), "94")]),
        opcao("Educação - Receita Orçada",
              [tipo("Receitas Vinculadas à Educação", "105",
                    chart_contas("105", education_revenue, YEARLY), "94")]),
    ]))

    health = ["1.11", "1.12", "1.13", "1.20", "1.30", "2.10", "2.20", "2.30", "4.10", "4.20", "4.30"]
    cadastros.append(("Saúde", [
        opcao("Saúde - Despesa Liquidada e Atualizada",
              [tipo("Despesas com Ações e Serviços Públicos de Saúde", "206",
                    chart_contas("206", health, MONTHLY), "104")]),
        opcao("Saúde - Despesa Anulada ",
              [tipo("Despesas com Ações e Serviços Públicos de Saúde", "206",
                    chart_contas("206", health, MONTHLY), "104")]),
        opcao("Saúde - Despesa Orçada",
              [tipo("Despesas com Ações e Serviços Públicos de Saúde", "206",
                    chart_contas("206", health, YEARLY), "104")]),
    ]))

    def restos(group, codes, per, name=None):
        return court_group_tipo(name or description_of_group(group), group, codes, per)

    cadastros.append(("Restos à Pagar", [
        opcao("Restos à Pagar Realizado - Baixa",
              [restos("01", RESTOS_ORDINARY, MONTHLY), restos("10", RESTOS_INTRA, MONTHLY)]),
        opcao("Restos à Pagar Inscritos no Final do Exercício Atual",
              [restos("01", RESTOS_ORDINARY, YEARLY), restos("10", RESTOS_INTRA, YEARLY)]),
        opcao("Restos à Pagar Realizado - Educação Inscrito", [restos("01", RESTOS_EXECUTIVE, YEARLY)]),
        opcao("Restos à Pagar - Educação Saldo e Cancelado", [restos("01", RESTOS_EXECUTIVE, BIMONTHLY)]),
        opcao("Restos à Pagar Realizado - Saúde Inscrito", [restos("01", RESTOS_EXECUTIVE, YEARLY)]),
        opcao("Restos à Pagar - Saúde Cancelado", [restos("01", RESTOS_EXECUTIVE, MONTHLY)]),
        opcao("Restos à Pagar de Exercícios Anteriores", [restos("01", RESTOS_EXECUTIVE, BIMONTHLY)]),
        opcao("Restos à Pagar da Aplicação de Recursos da Alienação de Ativos",
              [restos("06", [c for c, _ in ACCOUNTS["06"]], YEARLY)]),
        opcao("Restos à Pagar Inscritos de Despesas com Pessoal",
              [restos("07", [c for c, _ in ACCOUNTS["07"]], YEARLY)]),
    ]))

    debt_names = {
        "1.100": "Dívida Mobiliária", "1.210": "Dívida Contratual Interna - Parcelamento de Tributos",
        "1.220": "Dívida Contratual Interna - Empréstimos e Financiamentos",
        "1.300": "Dívida Contratual Externa", "1.400": "Precatórios Posteriores a 05/05/2000",
        "1.501": "Operações de Crédito Inferiores a 12 Meses",
        "1.502": "Parcelamento de Dívidas Previdenciárias com o INSS",
        "1.503": "Demais Parcelamentos de Dívidas", "1.504": "Parcelamento de Dívidas com o FGTS",
        "1.700": "Demais Dívidas",
    }
    pension = [("1.100", "Passivo Atuarial"), ("1.200", "Demais Dívidas"), ("2.100", "Ativo Disponível"),
               ("2.200", "Investimentos"), ("2.300", "Haveres Financeiros"),
               ("2.400", "(-) Restos a Pagar Processados"), ("3.000", "Obrigações não Integrantes da DC")]
    cadastros.append(("Dívida Consolidada", [
        opcao("Dívidas Consolidada Realizada",
              [tipo("Dívida Consolidada", "DC", [conta(n, c, BIMONTHLY) for c, n in debt_names.items()])]),
        opcao("Dívidas Consolidada Previdenciária",
              [tipo("Dívida Consolidada Previdenciária", "DCP", [conta(n, c, BIMONTHLY) for c, n in pension])]),
        opcao("Dívidas Consolidada Previdenciária do Exercício Anterior",
              [tipo("Dívida Consolidada Previdenciária", "DCP", [conta(n, c, YEARLY) for c, n in pension])]),
    ]))

    amortisation = [c for c, _ in ACCOUNTS["210"]]
    cadastros.append(("Dívidas Amortizadas/Refinanciamento", [
        opcao("Dívidas Amortizadas/Refinanciamento",
              [court_group_tipo("Amortização e Refinanciamento da Dívida", "210", amortisation, BIMONTHLY)],
              "realizado"),
        opcao("Dívidas Amortizadas Crédito Adicional",
              [court_group_tipo("Amortização e Refinanciamento da Dívida", "210", amortisation, BIMONTHLY)],
              "credito"),
        opcao("Dívida Amortizada - Anulada",
              [court_group_tipo("Amortização e Refinanciamento da Dívida", "210", amortisation, BIMONTHLY)],
              "anulado"),
        opcao("Dívidas Amortizadas/Refinanciamento - Orçamento",
              [court_group_tipo("Amortização e Refinanciamento da Dívida", "210", amortisation, YEARLY)],
              "orcado"),
    ]))

    cadastros.append(("Operação de Crédito", [
        opcao("Operações de Crédito Realizadas",
              [court_group_tipo("Operações de Crédito", "009", [c for c, _ in ACCOUNTS["009"]], BIMONTHLY)]),
    ]))

    guarantees = [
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
    cadastros.append(("Garantias e Contragarantias", [
        opcao("Garantias e Contragarantias de Valores",
              [tipo("Garantias Concedidas", "1", [conta(n, c, MONTHLY) for c, n in guarantees if c[0] == "1"]),
               # The last line has no periodicidade record: the generator writes 0 for it.
               tipo("Contragarantias Recebidas", "2",
                    [conta(n, c, None if c == "2.23" else MONTHLY) for c, n in guarantees if c[0] == "2"])]),
    ]))

    availability = [
        ("4016", "1.110", "Caixa"),
        ("4018", "1.120", "Bancos - Conta Movimento"),
        ("4020", "1.130", "Bancos - Contas Vinculadas ao FUNDEB"),
        ("4021", "1.140", "Aplicações Financeiras"),
        ("4022", "1.150", "Bancos - Contas Vinculadas"),
        ("4023", "1.160", "Outras Disponibilidades Financeiras"),
        ("4024", "1.170", "Haveres Financeiros"),
        ("4025", "1.180", "Disponibilidade de Caixa do RPPS"),
    ]
    cadastros.append(("Disponibilidades", [
        opcao("Disponibilidade de Caixa",
              [tipo("Ativo Disponível", "1",
                    # 4025 deliberately without a periodicidade record.
                    [conta(n, v, None if i == "4025" else BIMONTHLY, i) for i, v, n in availability])]),
    ]))

    obligations = [("1.10", "Depósitos"), ("1.21", "Restos a Pagar Processados - Do Exercício"),
                   ("1.22", "Restos a Pagar Processados - De Exercícios Anteriores"),
                   ("1.30", "RP Não-processados de Exercícios Anteriores"),
                   ("1.40", "Outras Obrigações Financeiras")]
    cadastros.append(("Obrigações Financeiras ", [
        opcao("Obrigações Financeiras",
              [tipo("Obrigações Financeiras", "1", [conta(n, c, BIMONTHLY) for c, n in obligations])]),
    ]))

    incentives = [c for c, _ in ACCOUNTS["211"]]
    cadastros.append(("Incentivos Fiscais", [
        opcao("Incentivos Fiscais - Atualizada e Liquidada",
              [court_group_tipo("Incentivos Fiscais", "211", incentives, MONTHLY)]),
        opcao("Incetivo Fiscal - Anulado ",
              [court_group_tipo("Incentivos Fiscais", "211", incentives, MONTHLY)]),
        opcao("Orçamento de Incentivos Fiscais ",
              [court_group_tipo("Incentivos Fiscais", "211", incentives, YEARLY)]),
    ]))

    cadastros.append(("Meta Fiscal da LDO", [
        opcao("Metas de Resultado Nominal e Primário",
              [tipo("Metas Fiscais", "1", [conta("Metas Fiscais Anuais da LDO", "1.00", YEARLY)])]),
    ]))

    # One conta per projection year; the conta id is the year the projection file is read for.
    cadastros.append(("Projeção Atuarial", [
        opcao("Projeção Atuarial do Regime Próprio de Previdência",
              [tipo("Receitas, Despesas e Resultado Previdenciário", "1",
                    [conta("Exercício %d" % y, str(y), YEARLY, str(y)) for y in range(2009, 2084)])]),
    ]))

    return cadastros


def description_of_group(group):
    for code, desc, _ in GROUPS:
        if code.strip() == group:
            return desc
    raise KeyError(group)


# ------------------------------------------------------------------------------------------
# Writers
# ------------------------------------------------------------------------------------------

def flat_packet(fields, rows):
    """fields: [(name, fieldtype, width or None)]; rows: [dict name -> text]."""
    out = [DECLARATION, "<DATAPACKET Version=\"2.0\">\n  <METADATA>\n    <FIELDS>\n"]
    for name, ftype, width in fields:
        w = ' WIDTH="%d"' % width if width else ""
        out.append('      <FIELD attrname="%s" fieldtype="%s"%s/>\n' % (name, ftype, w))
    out.append("    </FIELDS>\n    <PARAMS/>\n  </METADATA>\n  <ROWDATA>\n")
    for row in rows:
        out.append("    <ROW")
        for name, _, _ in fields:
            if row.get(name) is not None:
                out.append(' %s="%s"' % (name, attr(row[name])))
        out.append("/>\n")
    out.append("  </ROWDATA>\n</DATAPACKET>\n")
    return "".join(out)


# Levels of the account model below the root: (nested field name, its own fields).
LEVELS = [
    ("cadastro", [("name", 255)]),
    ("opcao", [("name", 255), ("id", 25)]),
    ("tipo", [("name", 255), ("value", 20), ("id", 25)]),
    ("conta", [("name", 255), ("value", 20), ("id", 25)]),
    ("periodicidade", [("properties", 20)]),
    ("dados", [("properties", 30), ("value", 20)]),
]
ROOT_FIELDS = [("name", 255), ("properties", 20), ("value", 20), ("version", 3), ("xsi", 41)]


def model_metadata(out, depth, indent):
    pad = "  " * indent
    if depth == 0:
        fields = ROOT_FIELDS
    else:
        fields = LEVELS[depth - 1][1]
    for name, width in fields:
        out.append('%s<FIELD attrname="%s" fieldtype="string" WIDTH="%d"/>\n' % (pad, name, width))
    if depth < len(LEVELS):
        child = LEVELS[depth][0]
        out.append('%s<FIELD attrname="%s" fieldtype="nested"%s>\n' % (pad, child, NESTED_FLAG))
        out.append("%s  <FIELDS>\n" % pad)
        model_metadata(out, depth + 1, indent + 2)
        out.append("%s  </FIELDS>\n" % pad)
        out.append("%s  <PARAMS/>\n" % pad)
        out.append("%s</FIELD>\n" % pad)


def row(out, pad, tag, values, children_tag=None, children=None):
    text = "".join(' %s="%s"' % (k, attr(v)) for k, v in values)
    if not children:
        out.append("%s<%s%s/>\n" % (pad, tag, text))
        return
    out.append("%s<%s%s>\n" % (pad, tag, text))
    out.append("%s  <%s>\n" % (pad, children_tag))
    for child in children:
        child(out, pad + "    ")
    out.append("%s  </%s>\n" % (pad, children_tag))
    out.append("%s</%s>\n" % (pad, tag))


def model_packet(cadastros):
    out = [DECLARATION, '<DATAPACKET Version="2.0">\n  <METADATA>\n    <FIELDS>\n']
    model_metadata(out, 0, 3)
    out.append("    </FIELDS>\n    <PARAMS/>\n  </METADATA>\n  <ROWDATA>\n")

    def per_row(per):
        return lambda o, p: row(o, p, "ROWperiodicidade", [("properties", per)])

    def conta_row(c):
        pers = [per_row(c["per"])] if c["per"] is not None else []
        return lambda o, p: row(o, p, "ROWconta", [("name", c["name"]), ("value", c["value"]), ("id", c["id"])],
                                "periodicidade", pers)

    def tipo_row(t):
        return lambda o, p: row(o, p, "ROWtipo", [("name", t["name"]), ("value", t["value"]), ("id", t["id"])],
                                "conta", [conta_row(c) for c in t["contas"]])

    def opcao_row(op):
        return lambda o, p: row(o, p, "ROWopcao", [("name", op["name"]), ("id", op["id"])],
                                "tipo", [tipo_row(t) for t in op["tipos"]])

    def cadastro_row(name, opcoes):
        return lambda o, p: row(o, p, "ROWcadastro", [("name", name)], "opcao", [opcao_row(op) for op in opcoes])

    root = [("name", "LRF"), ("properties", "lrfcapturacontas"), ("value", "0"), ("version", "4.3"),
            ("xsi", XSI_NAMESPACE)]
    row(out, "    ", "ROW", root, "cadastro", [cadastro_row(n, ops) for n, ops in cadastros])
    out.append("  </ROWDATA>\n</DATAPACKET>\n")
    return "".join(out)


def chart_groups_packet():
    fields = [("CODTIPO", "string", 5), ("DESCRICAO", "string", 150), ("TIPO", "string", 1)]
    return flat_packet(fields, [{"CODTIPO": c, "DESCRICAO": d, "TIPO": t} for c, d, t in GROUPS])


def chart_accounts_packet():
    fields = [("CODTIPO", "string", 5), ("NUM_CONTABIL", "string", 18), ("DESC_CONTABIL", "string", 150)]
    rows = []
    for code, _, _ in GROUPS:
        group = code.strip()
        for num, desc in ACCOUNTS[group]:
            rows.append({"CODTIPO": group, "NUM_CONTABIL": num, "DESC_CONTABIL": desc})
    group, num, desc = REPEATED_ACCOUNT
    rows.append({"CODTIPO": group, "NUM_CONTABIL": num, "DESC_CONTABIL": desc})
    return flat_packet(fields, rows)


def version_packet():
    return flat_packet([("versao", "i4", None)], [{"versao": "5"}])


def check_content(cadastros):
    for code, desc, kind in GROUPS:
        assert len(code) <= 5 and len(desc) <= 150 and kind in "RDVP", code
    for group, accounts in ACCOUNTS.items():
        seen = set()
        for num, desc in accounts:
            assert len(num) <= 18 and len(desc) <= 150, (group, num)
            assert num not in seen, (group, num)
            seen.add(num)
    for name, opcoes in cadastros:
        for op in opcoes:
            assert len(op["id"]) <= 25
            for t in op["tipos"]:
                assert len(t["value"]) <= 20 and len(t["id"]) <= 25, t["name"]
                for c in t["contas"]:
                    assert len(c["value"]) <= 20 and len(c["id"]) <= 25, c["name"]
    assert len(XSI_NAMESPACE) == 41


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the committed files")
    parser.add_argument("--out", default=TABDEF, help="output directory (default: sample/tabdef)")
    args = parser.parse_args()

    cadastros = build_model()
    check_content(cadastros)
    files = {
        "ID_KARVO2009.XML": model_packet(cadastros),
        "KARVOTIPO2009.XML": chart_groups_packet(),
        "KARVOCONPLA2009.XML": chart_accounts_packet(),
        "Vrs_plano_karvo.xml": version_packet(),
    }
    differs = False
    os.makedirs(args.out, exist_ok=True)
    for name, text in files.items():
        data = text.encode("utf-8")
        xml.dom.minidom.parseString(data)  # well-formed, or stop here
        path = os.path.join(args.out, name)
        if args.check:
            try:
                with open(path, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                print("differs: " + path)
                differs = True
        else:
            with open(path, "wb") as f:
                f.write(data)
    return 1 if differs else 0


if __name__ == "__main__":
    sys.exit(main())
