#pragma once
// The formula that writes "map.xml": stage number to the 13 generator parameters. The file is
// committed; this formula is how it was made and how it is remade after a change of taste.
#include <string>

#include "editor/map_xml.h"

// Parameters of one generated stage (101 to 12000).
MapXML_Schema StageParameters(int stage);

// The whole parameter file for stages first to last.
std::string WriteMapXml(int first, int last);
