<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>TF_EntryGrid5</name>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>&amp;Altera</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>&amp;Localiza</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>&amp;Filtro</source>
        <translation>&amp;Filter</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Listagem </source>
        <translation>Report</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>Advertência</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Informação</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Confirmação</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>Pesquisa</name>
    <message>
        <source>Pesquisa </source>
        <translation>Search</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Finds a record</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>Campo</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>Operador</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Upper case</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>Lo&amp;wer case</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Exact</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Containing</translation>
    </message>
    <message>
        <source>Iniciado</source>
        <translation>Starting with</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Ending with</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation>Content</translation>
    </message>
    <message>
        <source>Considera o conteúdo do campo para executar a pesquisa</source>
        <translation>Searches the whole content of the field</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Starts with</translation>
    </message>
    <message>
        <source>Considera o início do campo para executar a pesquisa</source>
        <translation>Searches the start of the field</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Ends with</translation>
    </message>
    <message>
        <source>Considera o final do campo para executar a pesquisa</source>
        <translation>Searches the end of the field</translation>
    </message>
    <message>
        <source>Ativos</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Inativos</source>
        <translation>Inactive</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Clear all</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invert selection</translation>
    </message>
    <message>
        <source>Informe uma das situações, "Ativo" ou "Inativo" !</source>
        <translation>Choose one of the states, "Active" or "Inactive"!</translation>
    </message>
</context>
<context>
    <name>PrinterMessages</name>
    <message>
        <source>A impressora da porta %1 não pode imprimir: %2. Corrija e imprima a etiqueta novamente.</source>
        <translation>The printer on port %1 cannot print: %2. Fix it and print the label again.</translation>
    </message>
    <message>
        <source>A impressora da porta %1 não confirmou a etiqueta em %2 ms. Verifique se está ligada e recebendo dados e imprima a etiqueta novamente.</source>
        <translation>The printer on port %1 did not confirm the label within %2 ms. Check that it is on and receiving data, and print the label again.</translation>
    </message>
    <message>
        <source>A impressora da porta %1 encerrou a conexão antes de confirmar a etiqueta. Imprima a etiqueta novamente.</source>
        <translation>The printer on port %1 closed the connection before confirming the label. Print the label again.</translation>
    </message>
    <message>
        <source>A conexão com a impressora da porta %1 caiu (%2) antes de confirmar a etiqueta. Imprima a etiqueta novamente.</source>
        <translation>The connection to the printer on port %1 dropped (%2) before the label was confirmed. Print the label again.</translation>
    </message>
    <message>
        <source>A impressora da porta %1 respondeu à consulta de estado (~HS) com um texto inválido (%2). Verifique se é uma impressora ZPL ou desligue a confirmação desta porta.</source>
        <translation>The printer on port %1 answered the status query (~HS) with invalid text (%2). Check that it is a ZPL printer, or turn off confirmation for this port.</translation>
    </message>
    <message>
        <source>Impressora %1 não encontrada na rede (%2).</source>
        <translation>Printer %1 not found on the network (%2).</translation>
    </message>
    <message>
        <source>Não foi possível conectar à impressora %1 (%2).</source>
        <translation>Could not connect to printer %1 (%2).</translation>
    </message>
    <message>
        <source>A impressora da porta %1 parou de receber dados por %2 ms.</source>
        <translation>The printer on port %1 stopped receiving data for %2 ms.</translation>
    </message>
    <message>
        <source>Endereço de impressora inválido: %1 (use tcp://endereço[:porta]).</source>
        <translation>Invalid printer address: %1 (use tcp://address[:port]).</translation>
    </message>
    <message>
        <source>Não foi possível abrir "%1" (%2).</source>
        <translation>Could not open "%1" (%2).</translation>
    </message>
    <message>
        <source>Não foi possível gravar em "%1" (%2).</source>
        <translation>Could not write to "%1" (%2).</translation>
    </message>
    <message>
        <source>Não foi possível fechar "%1" (%2).</source>
        <translation>Could not close "%1" (%2).</translation>
    </message>
    <message>
        <source>"%1" parou de receber dados por %2 ms.</source>
        <translation>"%1" stopped receiving data for %2 ms.</translation>
    </message>
    <message>
        <source>A porta não é um dispositivo, uma impressora de rede nem um arquivo existente. Mapeie-a na seção [devices] do arquivo de configuração %1 (por exemplo LPT1=/dev/usb/lp0 ou LPT1=tcp://10.0.0.7:9100).</source>
        <translation>The port is not a device, a network printer or an existing file. Map it in the [devices] section of the settings file %1 (for example LPT1=/dev/usb/lp0 or LPT1=tcp://10.0.0.7:9100).</translation>
    </message>
    <message>
        <source>A impressora da porta %1 não imprimiu a etiqueta:&#xd;%2&#xd;&#xd;A fila desta porta está parada: as etiquetas seguintes aguardam. Abra a fila de impressão para repeti-las ou cancelá-las.</source>
        <translation>The printer on port %1 did not print the label:&#xd;%2&#xd;&#xd;This port's queue is stopped: the labels after it are waiting. Open the print queue to retry or cancel them.</translation>
    </message>
    <message>
        <source>sem etiquetas (papel acabou)</source>
        <translation>out of labels (paper out)</translation>
    </message>
    <message>
        <source>cabeça de impressão aberta</source>
        <translation>print head open</translation>
    </message>
    <message>
        <source>sem ribbon</source>
        <translation>ribbon out</translation>
    </message>
    <message>
        <source>em pausa</source>
        <translation>paused</translation>
    </message>
    <message>
        <source>memória de recepção cheia</source>
        <translation>receive buffer full</translation>
    </message>
    <message>
        <source>temperatura abaixo do limite</source>
        <translation>under temperature</translation>
    </message>
    <message>
        <source>temperatura acima do limite</source>
        <translation>over temperature</translation>
    </message>
    <message>
        <source>memória corrompida</source>
        <translation>corrupt memory</translation>
    </message>
</context>
</TS>
