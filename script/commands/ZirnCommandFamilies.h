#pragma once
// How the families built in this layer put their factories into the keyword table (called
// once, when the table is first used).
namespace ZirnCommandFamilies {
void registerOperators();
void registerFlowCommands();
void registerArrayCommands();
void registerStackCommands();
void registerStringCommands();
void registerMathTimeCommands();
void registerDebugCommands();
void registerDataCommands();
}  // namespace ZirnCommandFamilies
