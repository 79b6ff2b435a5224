/// @file
/// Writes a component tree as a text form definition, the reverse of
/// ReadComponentDefinition: properties that are not stored or hold their
/// default are left out.
#pragma once

#include <brix/classes/Component.h>

/// The definition of Root and everything GetChildren lists under it, as
/// ReadComponentDefinition reads it back.
AnsiString WriteComponentDefinition(TComponent* Root);
