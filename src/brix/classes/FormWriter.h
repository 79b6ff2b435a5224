/// @file
/// Writes a component tree as a text form definition, the reverse of
/// ReadComponentDefinition: properties that are not stored or hold their
/// default are left out.
#pragma once

#include <brix/classes/Component.h>

/// The definition of Root and everything GetChildren lists under it, as
/// ReadComponentDefinition reads it back. A reference to a component is
/// written as its name, as Owner.Name when Root does not own it, and left
/// out when the component has no name to write.
AnsiString WriteComponentDefinition(TComponent* Root);
