/*
 * Builds account-model data packets for tests. accountModelPacket places caller-written root
 * attributes and cadastro rows into fixed nested metadata, and standardRoot produces those root
 * attributes for a given model version.
 */
#pragma once

#include <QByteArray>
#include <QString>

namespace lrf::test {

// An account model packet with the six nested levels of the court's model and the given rows
// inside its ROWDATA (rows named ROWcadastro, ROWopcao, ROWtipo, ROWconta, ROWperiodicidade).
inline QByteArray accountModelPacket(const QString& rootAttributes, const QString& cadastroRows) {
    // %1 fills the attributes of the root ROW and %2 the content of its cadastro element; the
    // FIELD widths and nesting are fixed text.
    const QString text = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<DATAPACKET Version="2.0"><METADATA><FIELDS>
<FIELD attrname="name" fieldtype="string" WIDTH="255"/><FIELD attrname="properties" fieldtype="string" WIDTH="20"/>
<FIELD attrname="value" fieldtype="string" WIDTH="20"/><FIELD attrname="version" fieldtype="string" WIDTH="3"/>
<FIELD attrname="xsi" fieldtype="string" WIDTH="41"/>
<FIELD attrname="cadastro" fieldtype="nested"><FIELDS><FIELD attrname="name" fieldtype="string" WIDTH="255"/>
 <FIELD attrname="opcao" fieldtype="nested"><FIELDS><FIELD attrname="name" fieldtype="string" WIDTH="255"/>
  <FIELD attrname="id" fieldtype="string" WIDTH="25"/>
  <FIELD attrname="tipo" fieldtype="nested"><FIELDS><FIELD attrname="name" fieldtype="string" WIDTH="255"/>
   <FIELD attrname="value" fieldtype="string" WIDTH="20"/><FIELD attrname="id" fieldtype="string" WIDTH="25"/>
   <FIELD attrname="conta" fieldtype="nested"><FIELDS><FIELD attrname="name" fieldtype="string" WIDTH="255"/>
    <FIELD attrname="value" fieldtype="string" WIDTH="20"/><FIELD attrname="id" fieldtype="string" WIDTH="25"/>
    <FIELD attrname="periodicidade" fieldtype="nested"><FIELDS><FIELD attrname="properties" fieldtype="string" WIDTH="20"/>
    </FIELDS><PARAMS/></FIELD>
   </FIELDS><PARAMS/></FIELD>
  </FIELDS><PARAMS/></FIELD>
 </FIELDS><PARAMS/></FIELD>
</FIELDS><PARAMS/></FIELD>
</FIELDS><PARAMS/></METADATA>
<ROWDATA><ROW %1><cadastro>%2</cadastro></ROW></ROWDATA></DATAPACKET>
)");
    // The two-argument arg substitutes both placeholders in one pass, so a "%1" or "%2" inside the
    // supplied text is left as it is. toUtf8 matches the encoding the XML header declares.
    return text.arg(rootAttributes, cadastroRows).toUtf8();
}

// Root attributes for accountModelPacket; version fills the version attribute and defaults to 4.3.
inline QString standardRoot(const QString& version = QStringLiteral("4.3")) {
    return QStringLiteral(
               R"(name="LRF" properties="lrfcapturacontas" value="0" version="%1" xsi="http://www.w3.org/2001/XMLSchema-instance")")
        .arg(version);
}

}  // namespace lrf::test
