#pragma once

namespace bakery {

class TypeRegistry;

// Declares the animator and its data-callable methods to the scene loader.
void RegisterAnimationTypes(TypeRegistry& registry);

} // namespace bakery
