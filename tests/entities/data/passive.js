function onInitialize() { scriptComponent.owningEntity.initialized += 10 }
