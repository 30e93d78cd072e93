<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>Menu</name>
    <message>
        <source>Play</source>
        <translation>Jouer</translation>
    </message>
</context>
</TS>
