// Writes a component tree as a text form definition, the reverse of
// ReadComponentDefinition: properties that are not stored or hold their
// default are left out.
#pragma once

#include <brix/classes/Component.h>

AnsiString WriteComponentDefinition(TComponent* Root);
